// The writer behind every file the programs write: what it replaces, what it
// refuses, what it leaves behind.
#include "files/atomic_writer.h"

#include <filesystem>

#include <gtest/gtest.h>

#include "files/written_files.h"
#include "support/ended_process.h"
#include "support/linux_only.h"
#include "support/temp_game.h"

namespace qm {
namespace {

namespace fs = std::filesystem;
using test::bytesOf;
using test::contentOf;
using test::endedProcess;
using test::entriesIn;
using test::put;
using test::temporaryName;

// These tests call writeFileAtomically in fresh temporary folders and look at what lies there
// afterwards: the target's bytes, whether a link is still a link, and how many entries remain.
// SpecialTargets decides what happens to a link at the target's name. The later tests cover the
// names of the writer's temporaries and when those left by ended processes are cleared away.
TEST(AtomicWriter, CreatesAndReplacesLeavingNoTemporary) {
  test::TempGameDir dir;
  const fs::path target = dir.path() / "out.json";
  writeFileAtomically(target, bytesOf("first"), SpecialTargets::WriteInto);
  writeFileAtomically(target, bytesOf("second"), SpecialTargets::WriteInto);
  EXPECT_EQ(contentOf(target), "second");
  // The second write meets an existing target, the first none; a single entry after both means
  // that each temporary became the target or was removed.
  EXPECT_EQ(entriesIn(dir.path()), 1u);
}

// With WriteInto the link is resolved first and the file it leads to is replaced. Renaming over
// alias.json itself would turn the link into a plain file and leave real.json with its old bytes.
TEST(AtomicWriter, LinkNamedOnPurposeKeepsTheLinkAndReplacesItsFile) {
  QM_LINUX_ONLY("links the test makes");
  test::TempGameDir dir;
  put(dir.path() / "real.json", "old");
  fs::create_symlink("real.json", dir.path() / "alias.json");
  writeFileAtomically(dir.path() / "alias.json", bytesOf("new"), SpecialTargets::WriteInto);
  EXPECT_TRUE(fs::is_symlink(dir.path() / "alias.json"));
  EXPECT_EQ(contentOf(dir.path() / "real.json"), "new");
}

// With Refuse the link itself gives way to a new regular file, so a link in the folder cannot
// steer a write to a file outside it.
TEST(AtomicWriter, LinkInAGameFolderIsReplacedNeverFollowed) {
  QM_LINUX_ONLY("links the test makes");
  test::TempGameDir dir, outside;
  put(outside.path() / "victim", "untouched");
  fs::create_symlink(outside.path() / "victim", dir.path() / "map");
  writeFileAtomically(dir.path() / "map", bytesOf("new"), SpecialTargets::Refuse);
  EXPECT_FALSE(fs::is_symlink(dir.path() / "map"));
  EXPECT_EQ(contentOf(dir.path() / "map"), "new");
  EXPECT_EQ(contentOf(outside.path() / "victim"), "untouched");
}

// A temporary's name is a dot, the target's name, ".qmtmp-", a decimal process id, a dash and 16
// hex digits, in either letter case.
TEST(AtomicWriter, TellsItsTemporariesFromOtherNames) {
  for (const char* name : {".map.qmtmp-12-0123456789abcdef", ".MAP.QMTMP-12-0123456789ABCDEF"})
    EXPECT_TRUE(isWriterTemporary(name)) << name;
  // Each name breaks one part of the pattern, in this order: no leading dot, no process id, 15 hex
  // digits in place of 16, a letter in the id, a "g" among the hex digits, another marker.
  for (const char* name : {"map", "map.qmtmp-12-0123456789abcdef", ".map.qmtmp--0123456789abcdef",
                           ".map.qmtmp-12-0123456789abcde", ".map.qmtmp-1x-0123456789abcdef",
                           ".map.qmtmp-12-0123456789abcdeg", ".map.tmp-12"})
    EXPECT_FALSE(isWriterTemporary(name)) << name;
}

TEST(AtomicWriter, StaleTemporariesAreLookedForAtTheFirstWriteOfATargetOnly) {
  test::TempGameDir dir;
  const pid_t ended = endedProcess();
  const fs::path before = dir.path() / temporaryName("rec", ended);
  put(before, "left by a killed run");
  writeFileAtomically(dir.path() / "rec", bytesOf("1"), SpecialTargets::WriteInto);
  EXPECT_FALSE(fs::exists(before)) << "cleaned at the first write";
  // Only the time of its appearance sets this one apart: it too belongs to an ended process, but
  // "rec" has already been written once.
  const fs::path later = dir.path() / temporaryName("rec", ended, "fedcba9876543210");
  put(later, "appeared since");
  writeFileAtomically(dir.path() / "rec", bytesOf("2"), SpecialTargets::WriteInto);
  EXPECT_TRUE(fs::exists(later)) << "the folder was looked through again";
  // What counts as a first write is kept per target, so the two writes of "rec" do not use up the
  // one of "dump" in the same folder.
  const fs::path other = dir.path() / temporaryName("dump", ended);
  put(other, "another target's");
  writeFileAtomically(dir.path() / "dump", bytesOf("3"), SpecialTargets::WriteInto);
  EXPECT_FALSE(fs::exists(other)) << "another target has its own first write";
}

}  // namespace
}  // namespace qm
