// The atomic writer and the POSIX permissions: a replaced file keeps its mode
// and owner, and a write-protected one is refused, even for root.
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include <gtest/gtest.h>

#include "files/atomic_writer.h"
#include "files/written_files.h"
#include "support/temp_game.h"

namespace qm {
namespace {

namespace fs = std::filesystem;
using test::bytesOf;
using test::contentOf;
using test::entriesIn;
using test::modeOf;
using test::put;

// Each test writes a small file, sets its mode with chmod, and then saves over it with
// writeFileAtomically. The first checks that a permitted save brings in new bytes under the old
// mode and owner. The second checks that a refused one changes neither bytes nor mode.
TEST(AtomicWriter, ReplacementKeepsModeAndOwner) {
  test::TempGameDir dir;
  const fs::path target = dir.path() / "map";
  put(target, "old");
  ASSERT_EQ(::chmod(target.c_str(), 0640), 0);
  // Giving a file to another user takes root, so the owner is set and checked only then; the mode
  // is checked for any user.
  const bool root = ::geteuid() == 0;
  if (root) {
    ASSERT_EQ(::chown(target.c_str(), 65534, 65534), 0);
  }
  writeFileAtomically(target, bytesOf("new"), SpecialTargets::Refuse);
  struct stat st {};
  ASSERT_EQ(::stat(target.c_str(), &st), 0);
  // The mask drops the file type bits that stat puts beside the mode: 0100640 & 07777 is 0640.
  EXPECT_EQ(st.st_mode & 07777, 0640u);
  if (root) {
    EXPECT_EQ(st.st_uid, 65534u);
  }
  EXPECT_EQ(contentOf(target), "new");
}

TEST(AtomicWriter, WriteProtectedFileIsRefusedEvenForRoot) {
  test::TempGameDir dir;
  const fs::path target = dir.path() / "map";
  put(target, "old");
  ASSERT_EQ(::chmod(target.c_str(), 0444), 0);
  for (SpecialTargets special : {SpecialTargets::Refuse, SpecialTargets::WriteInto})
    EXPECT_THROW(writeFileAtomically(target, bytesOf("new"), special), WriteError);
  EXPECT_EQ(contentOf(target), "old");
  EXPECT_EQ(modeOf(target) & 07777, 0444u);
  // The one entry is the target itself, so the refusal left no temporary beside it.
  EXPECT_EQ(entriesIn(dir.path()), 1u);
}

}  // namespace
}  // namespace qm
