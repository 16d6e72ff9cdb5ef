// The rewind in a real window under a virtual X server: Backspace held goes
// back to the run's start, never reaches the game or its recording, and the
// recording replays headless to the same end.
#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "support/child_process.h"
#include "support/minimal_game.h"
#include "support/windowed_game.h"

namespace qm {
namespace {

using namespace std::chrono_literals;
using test::readText;

class RewindWindow : public test::WindowedGame {
 protected:
  void SetUp() override {
    test::WindowedGame::SetUp();
    if (!IsSkipped()) test::writeMinimalGame(game);
  }
};

TEST_F(RewindWindow, HoldingBackspaceGoesBackAndTheRecordingHoldsTheRunAsPlayed) {
  auto run = startGame({"--record", out("rec.txt"), "--dump-state", out("win.json"), "--screenshot", out("win.png")});
  ASSERT_TRUE(focus(*run));
  // Over 64 passes of walking: more than one state kept behind the player.
  ASSERT_TRUE(hold("Right", 1500ms));
  ASSERT_TRUE(xdotool({"keydown", "BackSpace"}));
  EXPECT_TRUE(waitForTitle(*run, "(rewinding)"));
  std::this_thread::sleep_for(400ms);  // far more frames than states to go back through
  ASSERT_TRUE(xdotool({"keyup", "BackSpace"}));
  ASSERT_TRUE(hold("Escape", 200ms));
  std::optional<int> code = run->wait(30s);
  ASSERT_EQ(code, 0) << run->output();

  // Back at the first state kept, before any key: the walk is taken back.
  const std::string recording = readText(work.real("rec.txt"));
  EXPECT_EQ(recording.find("right"), std::string::npos) << recording;
  EXPECT_NE(recording.find(" down esc\n"), std::string::npos) << recording;
  EXPECT_EQ(recording.find(" 14\n"), std::string::npos) << "Backspace reached the game:\n" << recording;

  test::ProgramResult r = test::runProgramToEnd({"--game-dir", game.path().string(), "--headless", "--keys",
                                                 out("rec.txt"), "--dump-state", out("replay.json"), "--screenshot",
                                                 out("replay.png")});
  ASSERT_EQ(r.exitCode, 0) << r.output;
  const std::string windowed = readText(work.real("win.json"));
  ASSERT_FALSE(windowed.empty());
  EXPECT_TRUE(windowed == readText(work.real("replay.json"))) << "the replay's dump differs";
  EXPECT_TRUE(readText(work.real("win.png")) == readText(work.real("replay.png"))) << "the replay's screenshot differs";
}

}  // namespace
}  // namespace qm
