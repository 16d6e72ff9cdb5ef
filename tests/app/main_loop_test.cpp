#include "app/main_loop.h"

#include <gtest/gtest.h>

#include "support/minimal_game.h"
#include "support/temp_game.h"

namespace qm {
namespace {

TEST(MainLoop, ScriptRunsOnEverySecondQualifyingPass) {
  test::HeadlessGame game;
  Game& g = game.g();
  game.dir.write("script\\mainscr.txt", "rem\r\n");
  struct Step {
    int16_t textBoxOpen, editorMode, toggleAfter;
  };
  const Step steps[] = {{0, 0, 1}, {0, 0, -1}, {1, 0, -1}, {0, 1, -1}, {0, 0, 1}, {0, 0, -1}, {0, 0, 1}};
  for (const Step& s : steps) {
    g.textBoxOpen = s.textBoxOpen;
    g.editorMode = s.editorMode;
    scriptPass(g);
    EXPECT_EQ(g.scriptPassToggle, s.toggleAfter);
  }
}

}  // namespace
}  // namespace qm

namespace qm {
namespace {

// One pass's steps seen through their effects: the clock first, the keys
// before the script, the script before movement, the frame copied last.
TEST(MainLoop, PassOrder) {
  test::HeadlessGame game;
  Game& g = game.g();
  test::writeMinimalGame(game.dir,
                         "ifkeycode 57\r\nlokal (1)=7\r\nend\r\nsetcharacter 1\r\nsetymove 1\r\n");
  ASSERT_EQ(startUp(g, {}), StartResult::Running);
  const double pass0 = 1000.0 / 70 + 0.5;  // after the title screen's retrace wait
  game.platform->queueKeys({{pass0, 57}, {pass0 + 1000.0 / 70, 57 + 128}});

  mainLoopPass(g);
  EXPECT_EQ(g.tickCounter, 1);
  EXPECT_EQ(g.dayNightState, 'n');  // hour 0 of the fixture's clock is night
  EXPECT_EQ(g.lokal[1], 7);             // the script saw this pass's key
  EXPECT_EQ(g.actors[0].pixelY, 1);     // and moved the player in the same pass
  EXPECT_EQ(game.platform->videoMemory(), g.frameBuffer);
  EXPECT_EQ(game.platform->clock().frames(), 2u);

  mainLoopPass(g);                      // the script's off pass
  EXPECT_EQ(g.actors[0].pixelY, 1);
  mainLoopPass(g);
  EXPECT_EQ(g.actors[0].pixelY, 2);
}

TEST(MainLoop, ConvertSettingConvertsAndStopsBeforeTheFont) {
  test::HeadlessGame game({.convertTilesAtStart = 1});
  test::writeMinimalGame(game.dir);
  game.dir.write("font\\type02.txt", "");  // would fail the font if it were read
  std::filesystem::remove(game.dir.real("tiles\\tiles1.bsp"));
  ASSERT_EQ(startUp(game.g(), {.convertTilesAtStart = 1}), StartResult::Converted);
  EXPECT_EQ(game.dir.read("tiles\\tiles1.bsp").size(), 64006u);
  EXPECT_EQ(game.g().keyboardHandlerInstalled, 0);
  EXPECT_EQ(game.platform->clock().frames(), 0u);  // no title screen
}

}  // namespace
}  // namespace qm
