#include "core/game_state.h"

#include <gtest/gtest.h>

#include <string>

#include "core/program_version.h"
#include "support/temp_game.h"

namespace qm {
namespace {

TEST(GameState, StartValues) {
  test::HeadlessGame game;
  const GameState& g = game.g();
  EXPECT_EQ(g.actorCount, 5);
  EXPECT_EQ(g.partySize, 2);
  EXPECT_EQ(g.keyboardEnabled, 1);
  EXPECT_EQ(g.gameJustStarted, 1);
  EXPECT_EQ(g.speedFactor, 1);
  EXPECT_EQ(g.scriptName, "mainscr.txt");
  EXPECT_EQ(g.versionText, programVersion());
  EXPECT_EQ(g.statusMenu[1], std::string("Equip\xF5\xF5"));
  EXPECT_EQ(view(g.actors[1].mode), "follow");
  EXPECT_EQ(view(g.actors[0].mode), std::string(6, '\0'));
  EXPECT_EQ(view(g.actors[0].spriteFile), "charhd01.bsp");
  EXPECT_EQ(g.actors[3].avoidance, 1);
  EXPECT_EQ(g.actors[4].tileX, 42);
  EXPECT_EQ(g.actors[0].maxDexterity, 64);
  EXPECT_EQ(g.actors[1].health, 0);
  for (const Actor& a : g.actors) {
    EXPECT_EQ(a.clipFrame, -1);
    EXPECT_EQ(a.speed, 1);
  }
  EXPECT_EQ(g.clipTable[99][15].frame, 0);  // not 255 before any clearframebuffer
  EXPECT_EQ(view(g.savedMode), std::string(6, '\0'));
}

}  // namespace
}  // namespace qm
