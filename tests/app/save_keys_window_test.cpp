// The saved states' keys in a real window: F6 and Shift+F1..F4 save, F8 and
// F1..F4 load, each told in the title; a request made on the status screen
// waits for the pass to end; Esc leaves the automatic slot that --continue
// starts from; none of the keys reaches the game or a recording.
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <thread>

#include "harness/save_files.h"
#include "support/windowed_game.h"

namespace qm {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using test::readText;

class SaveKeysWindow : public test::WindowedGame {
 protected:
  void SetUp() override {
    test::WindowedGame::SetUp();
    if (IsSkipped()) return;
    fs::copy(fs::path(QM_SOURCE_DIR) / "game", game.path(),
             fs::copy_options::recursive | fs::copy_options::overwrite_existing);
  }
  fs::path saves() const { return dataHome.path() / "quillmarsh" / "saves" / gameSaveId(game.path()); }
};

TEST_F(SaveKeysWindow, SaveLoadWaitAndContinue) {
  auto run = startGame({});
  ASSERT_TRUE(focus(*run));
  std::this_thread::sleep_for(1s);  // past the title screen
  ASSERT_TRUE(xdotool({"key", "F6"}));
  ASSERT_TRUE(waitForTitle(*run, "saved into the quick slot"));
  EXPECT_TRUE(fs::is_regular_file(saves() / "quick.qmstate"));
  ASSERT_TRUE(xdotool({"key", "shift+F2"}));
  ASSERT_TRUE(waitForTitle(*run, "saved into slot 2"));
  EXPECT_TRUE(fs::is_regular_file(saves() / "slot2.qmstate"));

  // The status screen runs inside one pass: the load waits for it to close.
  // The story's first text box is read to its end and closed first.
  ASSERT_TRUE(hold("Down", 700ms));
  ASSERT_TRUE(xdotool({"key", "ctrl"}));
  std::this_thread::sleep_for(200ms);
  ASSERT_TRUE(hold("alt", 150ms));
  std::this_thread::sleep_for(300ms);
  ASSERT_TRUE(xdotool({"key", "F8"}));
  ASSERT_TRUE(waitForTitle(*run, "loading the quick slot at the end of the pass"));
  std::this_thread::sleep_for(300ms);
  ASSERT_TRUE(waitForTitle(*run, "loading the quick slot at the end of the pass")) << "still waiting";
  ASSERT_TRUE(xdotool({"key", "Escape"}));
  ASSERT_TRUE(waitForTitle(*run, "loaded the quick slot"));
  ASSERT_TRUE(xdotool({"key", "F3"}));
  ASSERT_TRUE(waitForTitle(*run, "nothing saved in slot 3"));

  std::this_thread::sleep_for(300ms);
  ASSERT_TRUE(xdotool({"key", "Escape"}));
  ASSERT_EQ(run->wait(20s), 0) << run->output();
  ASSERT_TRUE(fs::is_regular_file(saves() / "continue.qmstate")) << run->output();
  const uint64_t passes = loadSaveFile(saves() / "continue.qmstate").state->run.passesCompleted;

  std::map<std::string, std::string> env = {{"XDG_DATA_HOME", dataHome.path().string()}};
  test::ChildProcess continued({test::builtProgram(), "--continue", game.path().string(), "--headless", "--until-ms",
                                "20000", "--dump-state", out("continued.json")},
                               env);
  ASSERT_EQ(continued.wait(60s), 0) << continued.output();
  EXPECT_EQ(continued.output().find("no run of this game to continue"), std::string::npos) << continued.output();
  const auto dump = nlohmann::json::parse(readText(out("continued.json")));
  EXPECT_GT(dump["passes"].get<uint64_t>(), passes);
}

// The walkthrough saved headless at pass 1,000 (14.6 s in) and played on in
// the window from there for 2.4 s with the same keys: the unbroken run's end.
TEST_F(SaveKeysWindow, AStateLoadedInTheWindowPlaysOnAsTheUnbrokenHeadlessRun) {
  const std::string keys = (fs::path(QM_SOURCE_DIR) / "tests" / "demo" / "walkthrough.keys").string();
  const test::ProgramResult unbroken =
      test::runProgramToEnd({"--headless", "--game-dir", game.path().string(), "--keys", keys, "--until-ms", "17000",
                             "--dump-state", out("unbroken.json"), "--save-state-at", "1000", out("at1000.qmstate")});
  ASSERT_EQ(unbroken.exitCode, 0) << unbroken.output;
  auto run = startGame({"--load-state", out("at1000.qmstate"), "--keys", keys, "--until-ms", "17000", "--dump-state",
                        out("window.json")});
  ASSERT_EQ(run->wait(30s), 0) << run->output();
  EXPECT_TRUE(readText(out("window.json")) == readText(out("unbroken.json"))) << "the window's end differs";
}

TEST_F(SaveKeysWindow, AStopSignalLeavesTheAutomaticSlotToo) {
  auto run = startGame({});
  ASSERT_TRUE(focus(*run));
  std::this_thread::sleep_for(1s);
  ASSERT_EQ(::kill(run->pid(), SIGTERM), 0);
  ASSERT_EQ(run->wait(20s), 128 + SIGTERM) << run->output();
  ASSERT_TRUE(fs::is_regular_file(saves() / "continue.qmstate")) << run->output();
  EXPECT_GT(loadSaveFile(saves() / "continue.qmstate").state->run.passesCompleted, 10u);
}

TEST_F(SaveKeysWindow, TheKeysNeverReachTheGameOrARecording) {
  auto run = startGame({"--record", out("rec.keys")});
  ASSERT_TRUE(focus(*run));
  std::this_thread::sleep_for(1s);
  ASSERT_TRUE(xdotool({"key", "F6"}));
  ASSERT_TRUE(waitForTitle(*run, "saved into the quick slot"));
  ASSERT_TRUE(xdotool({"key", "F8"}));
  ASSERT_TRUE(waitForTitle(*run, "no loading while --record writes the run"));
  ASSERT_TRUE(xdotool({"key", "F1"}));
  std::this_thread::sleep_for(300ms);
  ASSERT_TRUE(xdotool({"key", "Escape"}));
  ASSERT_EQ(run->wait(20s), 0) << run->output();
  const std::string recording = readText(out("rec.keys"));
  for (const char* code : {" 59\n", " 60\n", " 61\n", " 62\n", " 64\n", " 66\n"})
    EXPECT_EQ(recording.find(code), std::string::npos) << code << recording;
  EXPECT_NE(recording.find("down esc"), std::string::npos) << recording;
}

}  // namespace
}  // namespace qm
