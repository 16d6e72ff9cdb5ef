// A save that fails keeps the old file byte for byte, leaves no temporary
// file behind and ends with a message naming the file and the failure: the
// write calls swapped for failing ones, a small or read-only disk mounted.
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "core/fatal_error.h"
#include "files/game_files.h"
#include "support/disk_faults.h"
#include "support/temp_game.h"

namespace qm {
namespace {

namespace fs = std::filesystem;

// Each test puts this old map in place, arranges for one kind of failure and calls failingSave,
// which tries to save newMap over it. That helper checks what must hold after any failed save, and
// the test then compares the returned message with the expected error. The failures come from
// swapped write calls, folder permissions or a small mounted disk.
const std::string kOld = " 1 \r\n 2 \r\n 3 \r\n";

// 200000 bytes, more than any room the tests leave, so that the disk fills before the save is
// complete. The digits repeat every ten bytes and differ from the old map.
std::vector<uint8_t> newMap() {
  std::vector<uint8_t> bytes(200000);
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<uint8_t>('0' + i % 10);
  return bytes;
}

// A default-made directory_iterator is the end, so the distance is the number of entries.
size_t entriesIn(const fs::path& dir) {
  return static_cast<size_t>(std::distance(fs::directory_iterator(dir), fs::directory_iterator()));
}

// Saves over maps\rpgmap.dat and returns the message it ended with.
std::string failingSave(const test::TempGameDir& dir) {
  GameFiles files(dir.path());
  try {
    files.writeAtomically("maps\\rpgmap.dat", newMap());
  } catch (const FatalError& e) {
    EXPECT_EQ(e.kind(), ErrorKind::FileAccess);
    EXPECT_EQ(e.file(), "maps\\rpgmap.dat");
    EXPECT_EQ(dir.read("maps\\rpgmap.dat"), std::vector<uint8_t>(kOld.begin(), kOld.end()));
    // Only rpgmap.dat may be there; a second entry would be the unfinished temporary.
    EXPECT_EQ(entriesIn(dir.path() / "maps"), 1u) << "a temporary file was left behind";
    return e.what();
  }
  ADD_FAILURE() << "the save did not fail";
  return {};
}

TEST(GameFilesFaults, DiskFillingMidWriteKeepsTheOldFile) {
  // From no room at all to 199999 bytes, one short of the new map, so the failure falls on the
  // first byte, in the middle and on the very last.
  for (size_t room : {size_t{0}, size_t{1}, size_t{4096}, size_t{65536}, size_t{199999}}) {
    SCOPED_TRACE(room);
    test::TempGameDir dir;
    dir.write("maps\\rpgmap.dat", kOld);
    // Set up after the old file is written, so that the shortage meets only the save.
    test::ScopedWriteCalls full(test::diskFullAfter(room));
    EXPECT_EQ(failingSave(dir), "file access error: maps\\rpgmap.dat (" + std::string(std::strerror(ENOSPC)) + ")");
  }
}

TEST(GameFilesFaults, EveryFailingStepKeepsTheOldFile) {
  struct Case {
    const char* step;
    WriteCalls calls;
    int error;
  };
  // The steps run from opening the temporary to renaming it over the target; until that rename
  // succeeds the old file is untouched.
  for (const Case& c : {Case{"open", test::openFailing(EROFS), EROFS}, Case{"open", test::openFailing(EACCES), EACCES},
                        Case{"fsync", test::fsyncFailing(EIO), EIO}, Case{"rename", test::renameFailing(EXDEV), EXDEV}}) {
    SCOPED_TRACE(c.step);
    test::TempGameDir dir;
    dir.write("maps\\rpgmap.dat", kOld);
    test::ScopedWriteCalls failing(c.calls);
    EXPECT_NE(failingSave(dir).find(std::strerror(c.error)), std::string::npos);
  }
}

TEST(GameFilesFaults, ReadOnlyFolderKeepsTheOldFile) {
  test::TempGameDir dir;
  if (::geteuid() != 0) {
    dir.write("maps\\rpgmap.dat", kOld);
    // Read and execute stay, so failingSave can still list the folder and read the old map;
    // without write permission no temporary can be created in it.
    fs::permissions(dir.path() / "maps", fs::perms::owner_read | fs::perms::owner_exec);
    EXPECT_NE(failingSave(dir).find(std::strerror(EACCES)), std::string::npos);
    fs::permissions(dir.path() / "maps", fs::perms::owner_all);
    return;
  }
  // Permissions do not stop root: a read-only file system does.
  fs::create_directories(dir.path() / "maps");
  // Mounted before the old map is written, since a mount hides what the folder held. It becomes
  // read-only only once the map is there.
  test::SmallDisk disk(dir.path() / "maps", 1 << 20);
  if (!disk.mounted()) GTEST_SKIP() << "running as root and cannot mount here (" << disk.why() << ")";
  dir.write("maps\\rpgmap.dat", kOld);
  ASSERT_TRUE(disk.makeReadOnly());
  EXPECT_NE(failingSave(dir).find(std::strerror(EROFS)), std::string::npos);
}

TEST(GameFilesFaults, RealSmallDiskFillingMidWriteKeepsTheOldFile) {
  test::TempGameDir dir;
  fs::create_directories(dir.path() / "maps");
  // 64 KiB is 65536 bytes: enough for the short old map, too little for the 200000 bytes of the
  // new one.
  test::SmallDisk disk(dir.path() / "maps", 64 * 1024);
  if (!disk.mounted()) GTEST_SKIP() << "cannot mount a small file system here (" << disk.why() << ")";
  dir.write("maps\\rpgmap.dat", kOld);
  EXPECT_NE(failingSave(dir).find(std::strerror(ENOSPC)), std::string::npos);
}

}  // namespace
}  // namespace qm
