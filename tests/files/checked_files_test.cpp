// The checked files against real files in a game folder: kept while
// unchanged, read again on any change, and refusing what the full way
// refuses.
#include "files/checked_files.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "core/fatal_error.h"
#include "files/checked_files_fixture.h"
#include "support/file_edits.h"
#include "support/linux_only.h"
#include "support/temp_game.h"

namespace qm {
namespace {

namespace fs = std::filesystem;
using test::CheckedFilesTest;
using test::kLimit;
using test::text;

TEST_F(CheckedFilesTest, KeepsTheBytesWhileTheFileStaysAsItWas) {
  const SharedBytes first = checked.read("script\\a.txt", kLimit);
  EXPECT_EQ(text(first), "first\r\n");
  EXPECT_EQ(checked.read("script\\a.txt", kLimit), first);
  EXPECT_EQ(checked.read("script/a.txt", kLimit), checked.read("script/a.txt", kLimit));
}

TEST_F(CheckedFilesTest, ReadsAgainAfterAnEditOfTheSameSizeOrAnother) {
  const SharedBytes first = checked.read("script\\a.txt", kLimit);
  test::rewriteInPlace(dir.real("script\\a.txt"), "other\r\n");
  EXPECT_EQ(text(checked.read("script\\a.txt", kLimit)), "other\r\n");
  test::rewriteInPlace(dir.real("script\\a.txt"), "longer text\r\n");
  EXPECT_EQ(text(checked.read("script\\a.txt", kLimit)), "longer text\r\n");
  // Saved as a new file under the old name.
  dir.write("script\\b.txt", "fresh\r\n");
  fs::rename(dir.real("script\\b.txt"), dir.real("script\\a.txt"));
  EXPECT_EQ(text(checked.read("script\\a.txt", kLimit)), "fresh\r\n");
}

TEST(CheckedFiles, AFileReadJustAfterItsLastChangeIsNotKeptSoASameTickEditIsSeen) {
  test::TempGameDir dir;
  GameFiles files(dir.path());
  dir.write("script\\a.txt", "first\r\n");
  const fs::path real = dir.real("script\\a.txt");
  // Every read happens a millisecond after the file's last change.
  const VirtualClock clock;
  CheckedFiles checked(files, clock, [&real] { return fileIdentity(real)->changedNs + 1000000; });
  const SharedBytes first = checked.read("script\\a.txt", kLimit);
  EXPECT_NE(checked.read("script\\a.txt", kLimit), first);
  // An edit within the same tick of the file clock may leave the identity as it was.
  dir.write("script\\a.txt", "other\r\n");
  EXPECT_EQ(text(checked.read("script\\a.txt", kLimit)), "other\r\n");
}

// A file system that counts its changes (the page's): the count stands for
// the file's identity while it stands still. The edits below go behind the
// count's back, which shows whether the file was asked.
struct CountedChangesTest : CheckedFilesTest {
  uint64_t changes = 7;
  CheckedFiles counted{files, clock, test::anHourLater(), [this] { return std::optional<uint64_t>(changes); }};
};

TEST_F(CountedChangesTest, WhileTheCountStandsStillTheFileIsNotAskedAgain) {
  const SharedBytes first = counted.read("script\\a.txt", kLimit);
  test::rewriteInPlace(dir.real("script\\a.txt"), "other\r\n");
  EXPECT_EQ(counted.read("script\\a.txt", kLimit), first);
  ++changes;
  EXPECT_EQ(text(counted.read("script\\a.txt", kLimit)), "other\r\n");
}

TEST_F(CountedChangesTest, AMovedCountFallsBackOnTheIdentity) {
  const SharedBytes first = counted.read("script\\a.txt", kLimit);
  ++changes;  // another file changed
  EXPECT_EQ(counted.read("script\\a.txt", kLimit), first);
  test::rewriteInPlace(dir.real("script\\a.txt"), "other\r\n");
  ++changes;
  EXPECT_EQ(text(counted.read("script\\a.txt", kLimit)), "other\r\n");
}

TEST_F(CountedChangesTest, AFileChangedJustBeforeItsReadingIsKeptOnlyWhileTheCountStandsStill) {
  const fs::path real = dir.real("script\\a.txt");
  CheckedFiles early(files, clock, [&real] { return fileIdentity(real)->changedNs + 1000000; },
                     [this] { return std::optional<uint64_t>(changes); });
  const SharedBytes first = early.read("script\\a.txt", kLimit);
  EXPECT_EQ(early.read("script\\a.txt", kLimit), first);
  // Its identity cannot vouch for it: read again, however it looks.
  ++changes;
  const SharedBytes again = early.read("script\\a.txt", kLimit);
  EXPECT_NE(again, first);
  EXPECT_EQ(text(again), "first\r\n");
}

TEST_F(CountedChangesTest, TheSizeLimitHoldsForKeptBytes) {
  counted.read("script\\a.txt", kLimit);
  EXPECT_THROW(counted.read("script\\a.txt", 3), FatalError);
}

TEST(CheckedFiles, OnlyIdentitiesWellOlderThanTheirReadingAreTrusted) {
  constexpr int64_t kSecond = 1000000000;
  const FileIdentity fine{1, 2, 3, 100 * kSecond + 5, 100 * kSecond + 5};
  EXPECT_FALSE(settledBefore(fine, 100 * kSecond + 5));
  EXPECT_FALSE(settledBefore(fine, 100 * kSecond + 40000000));
  EXPECT_TRUE(settledBefore(fine, 100 * kSecond + 60000000));
  // Whole seconds: a file system that may keep seconds only.
  const FileIdentity coarse{1, 2, 3, 100 * kSecond, 100 * kSecond};
  EXPECT_FALSE(settledBefore(coarse, 101 * kSecond));
  EXPECT_TRUE(settledBefore(coarse, 103 * kSecond));
  // A change time in the future is never settled.
  EXPECT_FALSE(settledBefore(FileIdentity{1, 2, 3, 0, 500 * kSecond}, 400 * kSecond));
}

TEST_F(CheckedFilesTest, ARemovedFileIsNotFoundAsBefore) {
  checked.read("script\\a.txt", kLimit);
  fs::remove(dir.real("script\\a.txt"));
  try {
    checked.read("script\\a.txt", kLimit);
    FAIL() << "read a removed file";
  } catch (const FatalError& e) {
    EXPECT_EQ(e.kind(), ErrorKind::FileNotFound);
  }
}

TEST_F(CheckedFilesTest, ALinkOrAFolderInPlaceOfTheFileIsRefusedAsTheFullWayRefusesIt) {
  QM_LINUX_ONLY("links the test makes");
  const test::TempGameDir outside;
  outside.write("secret.txt", "secret\r\n");
  checked.read("script\\a.txt", kLimit);
  fs::remove(dir.real("script\\a.txt"));
  fs::create_symlink(outside.real("secret.txt"), dir.real("script\\a.txt"));
  EXPECT_THROW(files.readAll("script\\a.txt", kLimit), FatalError);
  EXPECT_THROW(checked.read("script\\a.txt", kLimit), FatalError);

  fs::remove(dir.real("script\\a.txt"));
  fs::create_directory(dir.real("script\\a.txt"));
  EXPECT_THROW(checked.read("script\\a.txt", kLimit), FatalError);
}

TEST_F(CheckedFilesTest, ALinkInsideTheFolderIsReadThroughButNeverKept) {
  QM_LINUX_ONLY("links the test makes");
  dir.write("script\\target.txt", "target\r\n");
  fs::create_symlink("target.txt", dir.real("script\\link.txt"));
  const SharedBytes first = checked.read("script\\link.txt", kLimit);
  EXPECT_EQ(text(first), "target\r\n");
  EXPECT_NE(checked.read("script\\link.txt", kLimit), first);
}

TEST_F(CheckedFilesTest, AFileFoundByAnotherLetterCaseIsReadButNeverKept) {
  QM_LINUX_ONLY("names that differ in letter case only name two files (on Windows they name the same)");
  dir.write("script\\UPPER.TXT", "upper\r\n");
  const SharedBytes first = checked.read("script\\upper.txt", kLimit);
  EXPECT_EQ(text(first), "upper\r\n");
  EXPECT_NE(checked.read("script\\upper.txt", kLimit), first);
}

TEST_F(CheckedFilesTest, WhatIsKeptStaysBoundedWhateverTheFolderHolds) {
  // Many files: the kept ones are let go rather than growing without end.
  const SharedBytes first = checked.read("script\\a.txt", kLimit);
  for (int k = 0; k < 40; ++k) {
    const std::string name = "script\\f" + std::to_string(k) + ".txt";
    dir.write(name, std::to_string(k));
    EXPECT_EQ(text(checked.read(name, kLimit)), std::to_string(k));
  }
  EXPECT_NE(checked.read("script\\a.txt", kLimit), first);
  // Big files: two of 9 MiB do not fit together.
  constexpr size_t kBigLimit = 10 << 20;
  dir.write("script\\big1.txt", std::string(9 << 20, 'x'));
  dir.write("script\\big2.txt", std::string(9 << 20, 'y'));
  const SharedBytes big = checked.read("script\\big1.txt", kBigLimit);
  EXPECT_EQ(checked.read("script\\big1.txt", kBigLimit), big);
  checked.read("script\\big2.txt", kBigLimit);
  EXPECT_NE(checked.read("script\\big1.txt", kBigLimit), big);
}

TEST_F(CheckedFilesTest, AFolderSwappedForALinkIsReadAsAFreshReadReadsItAtTheNextComparison) {
  QM_LINUX_ONLY("links the test makes");
  const SharedBytes first = checked.read("script\\a.txt", kLimit);
  ASSERT_EQ(checked.read("script\\a.txt", kLimit), first);  // kept
  // A link leading outside is refused with the words of a fresh read, though the file is the same.
  const test::TempGameDir outside;
  fs::rename(dir.real("script"), outside.path() / "script");
  fs::create_directory_symlink(outside.path() / "script", dir.real("script"));
  std::string fresh;
  try {
    files.readAll("script\\a.txt", kLimit);
  } catch (const FatalError& e) {
    fresh = e.what();
  }
  EXPECT_NE(fresh.find("outside the game folder"), std::string::npos) << fresh;
  for (int k = 0; k < VirtualClock::kFramesPerSecond; ++k) clock.advanceToNextFrame();
  try {
    checked.read("script\\a.txt", kLimit);
    ADD_FAILURE() << "read through a link leading outside";
  } catch (const FatalError& e) {
    EXPECT_EQ(e.what(), fresh);
  }
  // One that stays inside the game folder is followed, as a fresh read follows it.
  fs::remove(dir.real("script"));
  fs::rename(outside.path() / "script", dir.path() / "scripts");
  fs::create_directory_symlink("scripts", dir.real("script"));
  EXPECT_EQ(text(checked.read("script\\a.txt", kLimit)), "first\r\n");
}

}  // namespace
}  // namespace qm
