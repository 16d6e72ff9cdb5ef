// The map save refused by what only Linux can set up for it: a folder the
// user may not write (root made an ordinary user for it) and a file size
// limit that fails the write part way.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <csignal>

#include <filesystem>
#include <string>
#include <vector>

#include "support/other_user.h"
#include "support/temp_game.h"
#include "world/map_save_refusal.h"
#include "world/tile_map.h"

namespace qm {
namespace {

using test::HeadlessGame;

TEST(TileMap, SaveIntoReadOnlyFolderIsRefusedAndKeepsOldMap) {
  HeadlessGame game;
  game.dir.write(kMapFileName, "old map");
  namespace fs = std::filesystem;
  // Readable and searchable for everyone, writable by nobody.
  fs::permissions(game.dir.real("maps"), fs::perms::owner_read | fs::perms::owner_exec | fs::perms::others_read |
                                             fs::perms::others_exec);
  {
    test::AsOrdinaryUser user(game.dir.path());  // root writes into read-only folders
    expectSaveRefusedKeepingOldMap(game);
  }
  fs::permissions(game.dir.real("maps"), fs::perms::owner_all);
  const std::vector<uint8_t> kept = game.dir.read(kMapFileName);
  EXPECT_EQ(std::string(kept.begin(), kept.end()), "old map");
}

TEST(TileMap, FailedWriteKeepsOldMap) {
  HeadlessGame game;
  game.dir.write(kMapFileName, "old map");
  // A file size limit makes the write fail part way, even for root.
  rlimit before{};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &before), 0);
  const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
  rlimit small = before;
  small.rlim_cur = 4096;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  expectSaveRefusedKeepingOldMap(game);
  ::setrlimit(RLIMIT_FSIZE, &before);
  std::signal(SIGXFSZ, oldHandler);
  const std::vector<uint8_t> kept = game.dir.read(kMapFileName);
  EXPECT_EQ(std::string(kept.begin(), kept.end()), "old map");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(game.dir.real("maps")), {}), 1);  // no leftovers
}

}  // namespace
}  // namespace qm
