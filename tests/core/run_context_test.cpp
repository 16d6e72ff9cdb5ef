#include "core/run_context.h"

#include <gtest/gtest.h>

#include <memory>

#include "app/main_loop.h"
#include "harness/state_dump.h"
#include "support/minimal_game.h"
#include "support/temp_game.h"
#include "world/world_picture.h"

namespace qm {
namespace {

// A state copied out of a running game and put back later: the game is as it
// was, and the run (its platform, pass count and caches) goes on untouched.
TEST(RunContext, AStateLoadedIntoARunningGameLeavesTheRunBe) {
  test::HeadlessGame game;
  Game& g = game.g();
  test::writeMinimalGame(game.dir, "lokal (1)=7\r\nstartclip 4000\r\n");
  ASSERT_EQ(startUp(g, {}), StartResult::Running);
  mainLoopPass(g);
  ASSERT_EQ(g.lokal[1], 7);
  ASSERT_FALSE(g.run.preparedScripts.empty());
  ASSERT_FALSE(g.run.reportedScriptProblems.empty());
  ASSERT_TRUE(g.run.worldPicture);
  const auto saved = std::make_unique<GameState>(g);
  const std::string savedDump = stateDumpText(g, {"esc", ""});
  const RunContext before = g.run;

  g.lokal[1] = 9;
  g.actors[0].tileX = 40;
  g.textBoxOpen = 1;
  g.speedFactor = 4;
  static_cast<GameState&>(g) = *saved;

  EXPECT_EQ(stateDumpText(g, {"esc", ""}), savedDump);
  EXPECT_EQ(g.run.platform, game.platform.get());
  EXPECT_EQ(g.run.passesCompleted, 1u);
  EXPECT_EQ(g.run.reportedScriptProblems, before.reportedScriptProblems);
  EXPECT_EQ(g.run.preparedScripts, before.preparedScripts);
  EXPECT_EQ(g.run.worldPicture, before.worldPicture);
  mainLoopPass(g);
  EXPECT_EQ(g.run.passesCompleted, 2u);
}

}  // namespace
}  // namespace qm
