// A watched game in a real window: a file that fails to load says why in
// the window's title, and the game goes on.
#include <gtest/gtest.h>

#include <thread>

#include "support/minimal_game.h"
#include "support/windowed_game.h"

namespace qm {
namespace {

using namespace std::chrono_literals;

class WatchWindow : public test::WindowedGame {
 protected:
  void SetUp() override {
    test::WindowedGame::SetUp();
    if (!IsSkipped()) test::writeMinimalGame(game);
  }
};

TEST_F(WatchWindow, AMapThatFailsToLoadSaysWhyInTheTitleAndTheGameGoesOn) {
  auto run = startGame({"--watch"});
  ASSERT_TRUE(focus(*run));
  std::this_thread::sleep_for(300ms);  // past start-up
  game.write("maps\\rpgmap.dat", " 1 \r\n 2 \r\n");
  ASSERT_TRUE(waitForTitle(*run, "rpgmap.dat not reloaded, the old one stays: input past end of file")) << run->output();
  ASSERT_TRUE(hold("Right", 300ms));
  ASSERT_TRUE(xdotool({"key", "Escape"}));
  ASSERT_EQ(run->wait(30s), 0) << run->output();
  EXPECT_NE(run->output().find("quillmarsh: maps\\rpgmap.dat not reloaded, the old one stays: input past end of file: "
                               "maps\\rpgmap.dat"),
            std::string::npos)
      << run->output();
}

}  // namespace
}  // namespace qm
