// The editor's save under a failing disk: the old map file stays byte for
// byte and the run ends with a message naming maps\rpgmap.dat.
#include <cerrno>
#include <cstring>
#include <filesystem>

#include <gtest/gtest.h>

#include "core/fatal_error.h"
#include "support/disk_faults.h"
#include "support/minimal_game.h"
#include "support/temp_game.h"
#include "world/tile_map.h"

namespace qm {
namespace {

namespace fs = std::filesystem;

// Loads the minimal game's map, edits one cell and saves under `calls`;
// returns the message the save ended with.
std::string saveEditedMap(test::HeadlessGame& game) {
  const std::vector<uint8_t> before = game.dir.read("maps\\rpgmap.dat");
  loadMap(game.g());
  game.g().tileMap.at(50, 50, 1) = 42;
  std::string message;
  try {
    saveMap(game.g());
    ADD_FAILURE() << "the save did not fail";
  } catch (const FatalError& e) {
    EXPECT_EQ(e.kind(), ErrorKind::FileAccess);
    EXPECT_EQ(e.file(), "maps\\rpgmap.dat");
    message = e.what();
  }
  EXPECT_EQ(game.dir.read("maps\\rpgmap.dat"), before) << "the old map was not kept";
  EXPECT_EQ(std::distance(fs::directory_iterator(game.dir.path() / "maps"), fs::directory_iterator()), 1)
      << "a partial file was left behind";
  return message;
}

TEST(MapSaveFaults, DiskFillingMidSaveKeepsTheOldMap) {
  const size_t full = mapFileBytes(TileMap{}).size();
  for (size_t room : {size_t{0}, size_t{7}, full / 2, full - 1}) {
    SCOPED_TRACE(room);
    test::HeadlessGame game;
    test::writeMinimalGame(game.dir);
    test::ScopedWriteCalls diskFull(test::diskFullAfter(room));
    EXPECT_NE(saveEditedMap(game).find(std::strerror(ENOSPC)), std::string::npos);
  }
}

TEST(MapSaveFaults, UnwritableFolderKeepsTheOldMap) {
  test::HeadlessGame game;
  test::writeMinimalGame(game.dir);
  test::ScopedWriteCalls readOnly(test::openFailing(EROFS));
  EXPECT_NE(saveEditedMap(game).find(std::strerror(EROFS)), std::string::npos);
}

TEST(MapSaveFaults, RealFullDiskKeepsTheOldMap) {
  test::HeadlessGame game;
  test::writeMinimalGame(game.dir);
  const std::vector<uint8_t> map = game.dir.read("maps\\rpgmap.dat");
  fs::remove_all(game.dir.path() / "maps");
  fs::create_directories(game.dir.path() / "maps");
  // Room for the old map and a little more, not for a second copy.
  test::SmallDisk disk(game.dir.path() / "maps", map.size() + 64 * 1024);
  if (!disk.mounted()) GTEST_SKIP() << "cannot mount a small file system here (" << disk.why() << ")";
  game.dir.write("maps\\rpgmap.dat", map);
  EXPECT_NE(saveEditedMap(game).find(std::strerror(ENOSPC)), std::string::npos);
}

TEST(MapSaveFaults, RealReadOnlyDiskKeepsTheOldMap) {
  test::HeadlessGame game;
  test::writeMinimalGame(game.dir);
  const std::vector<uint8_t> map = game.dir.read("maps\\rpgmap.dat");
  fs::remove_all(game.dir.path() / "maps");
  fs::create_directories(game.dir.path() / "maps");
  test::SmallDisk disk(game.dir.path() / "maps", 4 << 20);
  if (!disk.mounted()) GTEST_SKIP() << "cannot mount a small file system here (" << disk.why() << ")";
  game.dir.write("maps\\rpgmap.dat", map);
  ASSERT_TRUE(disk.makeReadOnly());
  EXPECT_NE(saveEditedMap(game).find(std::strerror(EROFS)), std::string::npos);
}

}  // namespace
}  // namespace qm
