#include "harness/save_state.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "app/main_loop.h"
#include "support/minimal_game.h"
#include "support/reader_feeds.h"
#include "support/temp_game.h"

namespace qm {
namespace {

// Every stretch of a real saved state made hostile, sealed again so that the
// checksum lets it through: refused or played on, never a crash or a state
// that does not read back (the fuzz target's feed, over chosen damage).
TEST(SaveState, DamageAnywhereInASealedStateIsRefusedOrPlayedSafely) {
  test::TempGameDir game;
  test::writeMinimalGame(game);
  HeadlessPlatform platform(GameFiles(game.path()), 3);
  auto g = std::make_unique<Game>();
  g->run.platform = &platform;
  startUp(*g, {});
  for (int pass = 0; pass < 5; ++pass) mainLoopPass(*g);
  const std::vector<uint8_t> saved = saveState(*g);
  const test::ReaderFeed& feed = test::readerFeed("saved_state");
  size_t refused = 0;
  for (size_t at = 40; at < saved.size(); at += saved.size() / 53) {
    for (uint8_t damage : {uint8_t{0xFF}, uint8_t{0x80}}) {
      std::vector<uint8_t> bytes = saved;
      for (size_t i = at; i < at + 4 && i < bytes.size(); ++i) bytes[i] = damage;
      sealState(bytes);
      try {
        (void)readSaveState(bytes);
      } catch (const SaveStateError&) {
        ++refused;
      }
      ASSERT_NO_THROW(feed.feed(game.path(), bytes)) << "damage at " << at;
    }
  }
  EXPECT_GT(refused, 0u);
}

}  // namespace
}  // namespace qm
