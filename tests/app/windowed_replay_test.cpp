// A real window under a virtual X server, keys typed through it, and the
// recording replayed headless to the same state.
#include <gtest/gtest.h>

#include <memory>
#include <thread>

#include "support/child_process.h"
#include "support/minimal_game.h"
#include "support/temp_game.h"
#include "support/virtual_display.h"

namespace qm {
namespace {

using namespace std::chrono_literals;
using test::ChildProcess;
using test::readText;
using test::VirtualDisplay;

class WindowedRun : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!test::onPath("Xvfb") || !test::onPath("xdotool")) GTEST_SKIP() << "Xvfb or xdotool is not installed";
    test::writeMinimalGame(game);
    display = std::make_unique<VirtualDisplay>();
    ASSERT_FALSE(display->name().empty()) << display->log();
  }

  std::map<std::string, std::string> env() const {
    return display->env();
  }
  std::unique_ptr<ChildProcess> startGame(const std::vector<std::string>& args) const {
    std::vector<std::string> argv = {test::builtProgram(), "--game-dir", game.path().string(), "--scale", "1"};
    argv.insert(argv.end(), args.begin(), args.end());
    return std::make_unique<ChildProcess>(argv, env());
  }
  // Runs xdotool with these words; true when it succeeded.
  bool xdotool(const std::vector<std::string>& words) const {
    std::vector<std::string> argv = {"/usr/bin/env", "xdotool"};
    argv.insert(argv.end(), words.begin(), words.end());
    ChildProcess tool(argv, env());
    std::optional<int> code = tool.wait(20s);
    EXPECT_EQ(code, 0) << "xdotool " << words.front() << ": " << tool.output();
    return code == 0;
  }
  // Held across a few passes: a press and release that both arrive before
  // the next pass reads the port would leave only the break code there.
  bool hold(const std::string& key, std::chrono::milliseconds time) const {
    if (!xdotool({"keydown", key})) return false;
    std::this_thread::sleep_for(time);
    return xdotool({"keyup", key});
  }
  std::string out(const std::string& name) const { return work.real(name).string(); }

  // Replays a recording headless and checks that it gives the same files.
  void expectReplayGivesTheSameRun(const std::string& recording, const std::string& dump, const std::string& shot) {
    test::ProgramResult r = test::runProgramToEnd({"--game-dir", game.path().string(), "--headless", "--keys",
                                                   out(recording), "--dump-state", out("replay.json"),
                                                   "--screenshot", out("replay.png")});
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const std::string windowed = readText(work.real(dump));
    ASSERT_FALSE(windowed.empty());
    EXPECT_TRUE(windowed == readText(work.real("replay.json"))) << "the replay's dump differs";
    EXPECT_TRUE(readText(work.real(shot)) == readText(work.real("replay.png"))) << "the replay's screenshot differs";
  }

  test::TempGameDir game;
  test::TempGameDir work;
  std::unique_ptr<VirtualDisplay> display;
};

TEST_F(WindowedRun, ARecordingOfTypedKeysReplaysHeadlessToTheSameDump) {
  // Keys from a file come in addition to the typed ones.
  test::writeText(work.real("extra.keys"), "seed 99\n100 down space\n120 up space\n");
  auto run = startGame({"--keys", out("extra.keys"), "--record", out("rec.txt"), "--dump-state", out("win.json"),
                        "--screenshot", out("win.png")});
  ASSERT_TRUE(xdotool({"search", "--sync", "--name", "Quillmarsh", "windowfocus", "--sync"}));
  ASSERT_TRUE(hold("Right", 150ms));
  ASSERT_TRUE(xdotool({"key", "Down", "a", "Down"}));
  ASSERT_TRUE(hold("ctrl", 50ms));
  ASSERT_TRUE(hold("Escape", 200ms));
  std::optional<int> code = run->wait(30s);
  ASSERT_EQ(code, 0) << run->output();

  const std::string recording = readText(work.real("rec.txt"));
  for (const char* line : {"\nseed 99\n", "\n100 down space\n", " up space\n", " down right\n", " up right\n",
                           " down a\n", " up a\n", " down ctrl\n", " up ctrl\n", " down esc\n"})
    EXPECT_NE(recording.find(line), std::string::npos) << line << " missing from\n" << recording;
  expectReplayGivesTheSameRun("rec.txt", "win.json", "win.png");
}

TEST_F(WindowedRun, LosingTheFocusReleasesHeldKeysAndPauses) {
  auto run = startGame({"--record", out("rec.txt"), "--dump-state", out("win.json"), "--screenshot", out("win.png")});
  const std::string pid = std::to_string(run->pid());
  ASSERT_TRUE(xdotool({"search", "--sync", "--pid", pid, "--name", "Quillmarsh", "windowfocus", "--sync"}));
  // F10 toggles fast-forward: the title says so, and the game never sees it.
  ASSERT_TRUE(xdotool({"key", "F10"}));
  ASSERT_TRUE(xdotool({"search", "--sync", "--name", "fast-forward"}));
  ASSERT_TRUE(xdotool({"key", "F10"}));
  ASSERT_TRUE(xdotool({"keydown", "Up"}));
  std::this_thread::sleep_for(100ms);

  // A second window takes the focus while Up is held.
  auto other = startGame({"--frames", "100000"});
  const std::string otherPid = std::to_string(other->pid());
  ASSERT_TRUE(xdotool({"search", "--sync", "--pid", otherPid, "--name", "Quillmarsh", "windowfocus", "--sync"}));
  ASSERT_TRUE(xdotool({"search", "--sync", "--name", "paused"}));
  ASSERT_TRUE(xdotool({"keyup", "Up"}));
  ASSERT_TRUE(xdotool({"search", "--sync", "--pid", pid, "--name", "Quillmarsh", "windowfocus", "--sync"}));
  ASSERT_TRUE(hold("Escape", 200ms));
  std::optional<int> code = run->wait(30s);
  ASSERT_EQ(code, 0) << run->output();

  const std::string recording = readText(work.real("rec.txt"));
  EXPECT_EQ(recording.find(" 68\n"), std::string::npos) << recording;  // F10
  const size_t down = recording.find(" down up\n");
  const size_t up = recording.find(" up up\n");
  ASSERT_NE(down, std::string::npos) << recording;
  ASSERT_NE(up, std::string::npos) << recording;
  EXPECT_LT(down, up);
  EXPECT_EQ(recording.find(" up up\n", up + 1), std::string::npos) << "released twice:\n" << recording;
  expectReplayGivesTheSameRun("rec.txt", "win.json", "win.png");
}

}  // namespace
}  // namespace qm
