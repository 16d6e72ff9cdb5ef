// Whole passes of the main loop with the kept world picture against the same
// run drawn afresh on every pass: the map changed by the script, the editor,
// a reload of the tile sheets and another map file, and a walk.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/main_loop.h"
#include "core/scan_codes.h"
#include "support/case_names.h"
#include "support/minimal_game.h"
#include "support/temp_game.h"
#include "world/sheets.h"
#include "world/tile_map.h"
#include "world/world_picture.h"

namespace qm {
namespace {

constexpr double kPassMs = 1000.0 / 70;
// The first pass after the title screen's retrace wait, and pass p after it.
double passMs(int p) { return kPassMs + 0.5 + p * kPassMs; }

struct Press {
  int16_t key;
  int downPass, upPass;
};

// Two equal games; the second forgets its picture before each pass.
struct Twins {
  Twins(const DeveloperSettings& settings, const std::function<std::string(const GameState&)>& mainScript,
        const std::vector<Press>& presses)
      : kept(settings), fresh(settings) {
    for (test::HeadlessGame* game : {&kept, &fresh}) {
      test::writeMinimalGame(game->dir, mainScript(game->g()));
      EXPECT_EQ(startUp(game->g(), settings), StartResult::Running);
      // The other characters stand, so that pictures are kept between the changes.
      for (int i = 1; i < kActorSlots; ++i) game->g().actors[static_cast<size_t>(i)].mode = fixedText<6>("stay");
      KeyEvents keys;
      for (const Press& p : presses) {
        keys.push_back({passMs(p.downPass), static_cast<uint8_t>(p.key)});
        keys.push_back({passMs(p.upPass), static_cast<uint8_t>(p.key + 128)});
      }
      game->platform->queueKeys(keys);
    }
  }
  // Runs the passes, each shown the same by both; true if any shows other
  // than the first pass of the run.
  bool passes(int n) {
    bool changed = false;
    for (int p = 0; p < n; ++p) {
      mainLoopPass(kept.g());
      fresh.g().run.worldPicture.reset();
      mainLoopPass(fresh.g());
      EXPECT_EQ(kept.platform->videoMemory(), fresh.platform->videoMemory()) << "pass " << p;
      if (!first) first = kept.platform->videoMemory();
      changed = changed || kept.platform->videoMemory() != *first;
    }
    return changed;
  }
  void both(const std::function<void(test::HeadlessGame&)>& f) {
    f(kept);
    f(fresh);
  }
  test::HeadlessGame kept, fresh;
  std::optional<Screen> first;
};

std::string nothing(const GameState&) { return "rem\r\n"; }

struct PassCase {
  const char* label;
  DeveloperSettings settings;
  std::function<std::string(const GameState&)> mainScript;
  std::vector<Press> presses;
};

const PassCase kPassCases[] = {
    {"scriptSetsTilesOnEachLayer", {},
     [](const GameState& g) {
       const std::string at = std::to_string(g.actors[0].tileX + 3) + ";" + std::to_string(g.actors[0].tileY + 2) + ";";
       return "ifkeycode 57\r\nsettile (" + at + "0;20)\r\nsettile (" + at + "1;7)\r\nsettile (" + at +
              "2;3)\r\nend\r\n";
     },
     {{kKeySpace, 4, 6}}},
    {"editorPlacesTilesAndAWall", {.editorMode = 1}, nothing,
     {{kKeyPadPlus, 2, 3}, {kKeyCtrl, 5, 6}, {kKeyAlt, 8, 9}, {kKeyLeftShift, 11, 12}, {kKeySpace, 14, 15}}},
    {"playerWalks", {}, nothing, {{kKeyRight, 2, 30}, {kKeyDown, 32, 50}}},
};

class WorldPicturePasses : public ::testing::TestWithParam<PassCase> {};

TEST_P(WorldPicturePasses, ShowWhatPassesDrawnAfreshShow) {
  const PassCase& c = GetParam();
  Twins twins(c.settings, c.mainScript, c.presses);
  EXPECT_TRUE(twins.passes(60));
}

INSTANTIATE_TEST_SUITE_P(Cases, WorldPicturePasses, ::testing::ValuesIn(kPassCases), test::ByLabel());

TEST(WorldPicturePasses, ReloadedSheetsAndAnotherMapShow) {
  Twins twins({}, nothing, {});
  twins.passes(3);
  twins.both([](test::HeadlessGame& game) {
    // Only the map's tiles change (the rows of the second sheet above its character frames).
    std::vector<uint8_t> sheet = game.dir.read("tiles\\tiles2.bsp");
    std::fill(sheet.begin() + 7, sheet.begin() + 7 + 7 * 17 * kScreenWidth, uint8_t{77});
    game.dir.write("tiles\\tiles2.bsp", sheet);
    loadTileSheets(game.g());
  });
  EXPECT_TRUE(twins.passes(3));
  twins.both([](test::HeadlessGame& game) {
    std::string map;
    for (int k = 0; k < kMapCells; ++k) map += k < kMapSide * kMapSide ? (k % 3 ? " 2\r\n" : " 5\r\n") : " 255\r\n";
    game.dir.write(kMapFileName, map);
    loadMap(game.g());
  });
  EXPECT_TRUE(twins.passes(3));
}

}  // namespace
}  // namespace qm
