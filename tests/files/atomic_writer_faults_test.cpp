// Staged writes whose renames fail, through swapped write calls: every file
// stays as it was and no temporary is left behind.
#include <cerrno>
#include <cstring>
#include <filesystem>

#include <gtest/gtest.h>

#include "files/atomic_writer.h"
#include "files/written_files.h"
#include "support/disk_faults.h"
#include "support/temp_game.h"

namespace qm {
namespace {

namespace fs = std::filesystem;
using test::bytesOf;
using test::contentOf;
using test::entriesIn;
using test::put;

TEST(AtomicWriter, StagedFilesAppearTogetherOrNotAtAll) {
  test::TempGameDir dir;
  put(dir.path() / "a", "old a");
  put(dir.path() / "b", "old b");
  {
    // The inner scope destroys the writes without a commit; the checks after it show that this
    // alone removes the temporary files.
    StagedWrites writes(SpecialTargets::Refuse);
    writes.add(dir.path() / "a", bytesOf("new a"));
    EXPECT_EQ(contentOf(dir.path() / "a"), "old a") << "a file appeared before the others were written";
    // A folder in the target's place makes add itself throw, before any commit. It also remains as
    // the third entry in the counts below.
    fs::create_directory(dir.path() / "c");
    EXPECT_THROW(writes.add(dir.path() / "c", bytesOf("new c")), WriteError);
  }
  EXPECT_EQ(contentOf(dir.path() / "a"), "old a");
  EXPECT_EQ(entriesIn(dir.path()), 3u) << "a temporary file was left behind";

  // From here to the end of the test renames fail with EXDEV, so both files can be staged and the
  // error comes only at commit.
  test::ScopedWriteCalls failing(test::renameFailing(EXDEV));
  StagedWrites writes(SpecialTargets::Refuse);
  writes.add(dir.path() / "a", bytesOf("new a"));
  writes.add(dir.path() / "b", bytesOf("new b"));
  EXPECT_THROW(writes.commit(), WriteError);
  EXPECT_EQ(contentOf(dir.path() / "a"), "old a");
  EXPECT_EQ(contentOf(dir.path() / "b"), "old b");
  EXPECT_EQ(entriesIn(dir.path()), 3u) << "a temporary file was left behind";
}

TEST(AtomicWriter, StagedFilesStayOldWhicheverRenameFails) {
  // Where the file system has no second names, the old files are moved aside instead.
  for (const bool links : {true, false}) {
    size_t failures = 0;
    // Has no upper bound: k grows until it exceeds the number of renames in a commit, which then
    // succeeds and breaks the loop. With three renames, k = 1 to 3 fail and k = 4 succeeds.
    for (size_t k = 1;; ++k) {
      SCOPED_TRACE(testing::Message() << (links ? "links" : "no links") << ", rename " << k << " fails");
      test::TempGameDir dir;
      put(dir.path() / "a", "old a");
      put(dir.path() / "b", "old b");
      const WriteCalls calls = test::renameFailingAt(k, EIO);
      // Declared before the writes and so destroyed after them, which keeps the swapped calls in
      // place during their cleanup too.
      test::ScopedWriteCalls failing(links ? calls : test::withoutLinks(calls));
      StagedWrites writes(SpecialTargets::Refuse);
      writes.add(dir.path() / "a", bytesOf("new a"));
      // Staged between two existing files, so undoing a commit has to cover both restoring old
      // content and removing a file that was not there.
      writes.add(dir.path() / "new", bytesOf("new file"));
      writes.add(dir.path() / "b", bytesOf("new b"));
      try {
        writes.commit();
      } catch (const WriteError& e) {
        ++failures;
        // The caller must see the error of the rename that failed, not one from undoing the
        // others.
        EXPECT_EQ(std::string(e.what()), std::strerror(EIO));
        EXPECT_EQ(contentOf(dir.path() / "a"), "old a");
        EXPECT_EQ(contentOf(dir.path() / "b"), "old b");
        EXPECT_FALSE(fs::exists(dir.path() / "new")) << "a file that was not there stays away";
        EXPECT_EQ(entriesIn(dir.path()), 2u) << "a temporary file was left behind";
        continue;
      }
      EXPECT_EQ(contentOf(dir.path() / "a"), "new a");
      EXPECT_EQ(contentOf(dir.path() / "new"), "new file");
      EXPECT_EQ(contentOf(dir.path() / "b"), "new b");
      EXPECT_EQ(entriesIn(dir.path()), 3u) << "a temporary file was left behind";
      break;
    }
    // Each failing k stands for one rename, so the count pins how many a commit makes; a change to
    // its steps has to be reflected here.
    EXPECT_EQ(failures, links ? 3u : 6u) << "renames of a commit: three in, and without links three aside";
  }
}

}  // namespace
}  // namespace qm
