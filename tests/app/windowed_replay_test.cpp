// A real window under a virtual X server, keys typed through it, and the
// recording replayed headless to the same state.
#include <gtest/gtest.h>

#include <memory>
#include <thread>

#include "support/child_process.h"
#include "support/minimal_game.h"
#include "support/temp_game.h"
#include "support/windowed_game.h"

namespace qm {
namespace {

using namespace std::chrono_literals;
using test::ChildProcess;
using test::readText;

// The fixture's base supplies the window run and its work folder; this class adds the game data
// and a headless replay to compare the windowed run with.
class WindowedRun : public test::WindowedGame {
 protected:
  void SetUp() override {
    test::WindowedGame::SetUp();
    // A skip raised in the base SetUp only returns from that function, so the flag is asked here
    // before the game files are written.
    if (!IsSkipped()) test::writeMinimalGame(game);
  }

  // Replays a recording headless and checks that it gives the same files.
  void expectReplayGivesTheSameRun(const std::string& recording, const std::string& dump, const std::string& shot) {
    // The recording is the only key file passed, and the replay writes under names of its own, so
    // the windowed run's files survive for the comparison.
    test::ProgramResult r = test::runProgramToEnd({"--game-dir", game.path().string(), "--headless", "--keys",
                                                   out(recording), "--dump-state", out("replay.json"),
                                                   "--screenshot", out("replay.png")});
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const std::string windowed = readText(work.real(dump));
    // Two empty texts would compare equal, so an empty windowed dump ends the check here.
    ASSERT_FALSE(windowed.empty());
    // Comparing inside EXPECT_TRUE keeps both whole files out of the failure message.
    EXPECT_TRUE(windowed == readText(work.real("replay.json"))) << "the replay's dump differs";
    EXPECT_TRUE(readText(work.real(shot)) == readText(work.real("replay.png"))) << "the replay's screenshot differs";
  }

};

TEST_F(WindowedRun, ARecordingOfTypedKeysReplaysHeadlessToTheSameDump) {
  // Keys from a file come in addition to the typed ones.
  test::writeText(work.real("extra.keys"), "seed 99\n100 down space\n120 up space\n");
  auto run = startGame({"--keys", out("extra.keys"), "--record", out("rec.txt"), "--dump-state", out("win.json"),
                        "--screenshot", out("win.png")});
  ASSERT_TRUE(focus(*run));
  ASSERT_TRUE(hold("Right", 150ms));
  ASSERT_TRUE(xdotool({"key", "Down", "a", "Down"}));
  ASSERT_TRUE(hold("ctrl", 50ms));
  ASSERT_TRUE(hold("Escape", 200ms));
  std::optional<int> code = run->wait(30s);
  // An empty optional is unequal to 0, so a wait that gives no exit code fails here too.
  ASSERT_EQ(code, 0) << run->output();

  const std::string recording = readText(work.real("rec.txt"));
  // Only the seed and the first key from the file are matched as whole lines; the other patterns
  // begin after the time, because typed keys land at times that vary from run to run.
  for (const char* line : {"\nseed 99\n", "\n100 down space\n", " up space\n", " down right\n", " up right\n",
                           " down a\n", " up a\n", " down ctrl\n", " up ctrl\n", " down esc\n"})
    EXPECT_NE(recording.find(line), std::string::npos) << line << " missing from\n" << recording;
  expectReplayGivesTheSameRun("rec.txt", "win.json", "win.png");
}

TEST_F(WindowedRun, LosingTheFocusReleasesHeldKeysAndPauses) {
  auto run = startGame({"--record", out("rec.txt"), "--dump-state", out("win.json"), "--screenshot", out("win.png")});
  ASSERT_TRUE(focus(*run));
  // F10 toggles fast-forward: the title says so, and the game never sees it.
  ASSERT_TRUE(xdotool({"key", "F10"}));
  // With --sync the search waits for a window of that title, so the second F10 is not sent before
  // the first has taken effect.
  ASSERT_TRUE(xdotool({"search", "--sync", "--name", "fast-forward"}));
  ASSERT_TRUE(xdotool({"key", "F10"}));
  ASSERT_TRUE(xdotool({"keydown", "Up"}));
  std::this_thread::sleep_for(100ms);

  // A second window takes the focus while Up is held.
  auto other = startGame({"--frames", "100000"});
  ASSERT_TRUE(focus(*other));
  // Up is let go only once the title says paused, so the release in the recording has to come from
  // the loss of focus and not from this keyup.
  ASSERT_TRUE(xdotool({"search", "--sync", "--name", "paused"}));
  ASSERT_TRUE(xdotool({"keyup", "Up"}));
  ASSERT_TRUE(focus(*run));
  ASSERT_TRUE(hold("Escape", 200ms));
  std::optional<int> code = run->wait(30s);
  ASSERT_EQ(code, 0) << run->output();

  const std::string recording = readText(work.real("rec.txt"));
  EXPECT_EQ(recording.find(" 68\n"), std::string::npos) << recording;  // F10
  const size_t down = recording.find(" down up\n");
  const size_t up = recording.find(" up up\n");
  // Both finds are checked before the order: npos is the largest size_t, so a missing release
  // would otherwise pass as later than the press.
  ASSERT_NE(down, std::string::npos) << recording;
  ASSERT_NE(up, std::string::npos) << recording;
  EXPECT_LT(down, up);
  // Starting one character past the first release leaves only a second one to be found.
  EXPECT_EQ(recording.find(" up up\n", up + 1), std::string::npos) << "released twice:\n" << recording;
  expectReplayGivesTheSameRun("rec.txt", "win.json", "win.png");
}

}  // namespace
}  // namespace qm
