// The window as a player and a desktop treat it: taps quicker than a pass,
// Alt+Tab, the focus moving away inside a key loop, F12 into the user's
// folder, a window resized beyond reason, and the window or the process
// taken away, or the display server stopped, each ending the run with its outputs.
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <thread>

#include "support/minimal_game.h"
#include "support/windowed_game.h"

namespace qm {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using test::readText;

size_t count(const std::string& text, const std::string& what) {
  size_t n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

// An empty text is turned into a readable value instead of a parse exception, so the caller's
// comparison fails and shows the reason.
std::string dumpExit(const std::string& file) {
  const std::string text = readText(file);
  if (text.empty()) return "(no dump)";
  return nlohmann::json::parse(text)["exit"];
}

class WindowEvents : public test::WindowedGame {
 protected:
  void SetUp() override {
    // A skip in the base SetUp returns from that function alone, so this one has to ask before it
    // goes on to write the game.
    test::WindowedGame::SetUp();
    if (!IsSkipped()) test::writeMinimalGame(game);
  }
  // The file names are the same for every start, so a test that starts several runs must read one
  // run's outputs before it starts the next.
  std::unique_ptr<test::ChildProcess> startRecorded() const {
    return startGame({"--record", out("rec.keys"), "--dump-state", out("end.json")});
  }
};

// Character 2 stands in front of the player; each talk moves lokal 1 on by one.
std::string talkCountingScript(int talks) {
  // The blocks form a chain: block n acts when lokal 1 is n and sets it to n + 1. With 10 talks
  // they run from 0 to 9 and the last one sets 10, while a lost tap leaves a lower number.
  std::string script = "ifgamestarts\r\nsetcharacter 2\r\nsetnpc wait\r\nsetxpos 2\r\nsetypos 7\r\nend\r\n";
  for (int n = 0; n < talks; ++n)
    script += "iflokal (1)=" + std::to_string(n) + "\r\nifplayertalksto 2\r\nlokal (1)=" + std::to_string(n + 1) +
              "\r\nend\r\nend\r\n";
  return script;
}

TEST_F(WindowEvents, TenPlainCtrlTapsTalkTenTimesAndAQuickEscapeEndsTheGame) {
  test::writeMinimalGame(game, talkCountingScript(10));
  auto run = startRecorded();
  // xdotool sends keys to whichever window has the focus, so the focus must be on the game before
  // the first tap.
  ASSERT_TRUE(focus(*run));
  std::this_thread::sleep_for(1s);  // past the title screen, where keys only reach the port
  for (int i = 0; i < 10; ++i) {
    ASSERT_TRUE(xdotool({"key", "ctrl"}));
    std::this_thread::sleep_for(60ms);  // the script runs on every second pass
  }
  ASSERT_TRUE(xdotool({"key", "Escape"}));
  ASSERT_EQ(run->wait(30s), 0) << run->output();
  const nlohmann::json dump = nlohmann::json::parse(readText(out("end.json")));
  EXPECT_EQ(dump["exit"], "esc");
  // The script's counter shows that the taps reached the game, and the recording shows that each
  // press kept its own release.
  EXPECT_EQ(dump["state"]["lokal"][1], 10) << readText(out("rec.keys"));
  const std::string recording = readText(out("rec.keys"));
  EXPECT_EQ(count(recording, " down ctrl\n"), 10u) << recording;
  EXPECT_EQ(count(recording, " up ctrl\n"), 10u) << recording;
}

TEST_F(WindowEvents, AFloodOfTapsIsDeliveredAndRecordedWhole) {
  auto run = startRecorded();
  ASSERT_TRUE(focus(*run));
  ASSERT_TRUE(xdotool({"key", "F10"}));  // the queue drains at one tap per two reads
  std::vector<std::string> words = {"key", "--delay", "0"};
  // All 300 taps and the Escape go out in a single xdotool call without delay, so they arrive
  // faster than the game reads them.
  words.insert(words.end(), 300, "a");
  words.push_back("Escape");  // queued behind every tap: the run ends once they are through
  ASSERT_TRUE(xdotool(words));
  ASSERT_EQ(run->wait(60s), 0) << run->output();
  const std::string recording = readText(out("rec.keys"));
  // Equal counts of 300 mean that no tap was dropped and that no press was merged with the one
  // before it.
  EXPECT_EQ(count(recording, " down a\n"), 300u);
  EXPECT_EQ(count(recording, " up a\n"), 300u);
}

TEST_F(WindowEvents, AnAltPressFollowedByAFocusLossNeverReachesTheGame) {
  auto run = startRecorded();
  ASSERT_TRUE(focus(*run));
  // Alt is held down and not released, as in the first half of Alt+Tab.
  ASSERT_TRUE(xdotool({"keydown", "alt"}));
  // A second copy of the game serves as the other window that takes the focus.
  auto other = startGame({"--frames", "100000"});
  ASSERT_TRUE(focus(*other));
  // The paused title proves that the first game has noticed the loss. Releasing Alt before that
  // could still deliver the release to it.
  ASSERT_TRUE(waitForTitle(*run, "paused"));
  ASSERT_TRUE(xdotool({"keyup", "alt"}));
  ASSERT_TRUE(focus(*run));
  // Were the status screen open, this Esc would only leave it.
  ASSERT_TRUE(xdotool({"key", "Escape"}));
  // An exit code of 0 after this one Escape shows that the status screen was closed.
  ASSERT_EQ(run->wait(10s), 0) << run->output() << readText(out("rec.keys"));
  EXPECT_EQ(readText(out("rec.keys")).find(" alt\n"), std::string::npos) << readText(out("rec.keys"));
}

TEST_F(WindowEvents, KeyLoopsPauseWithoutTheFocusAndVirtualTimeStandsStill) {
  // The status screen polls the keyboard without retrace waits.
  auto run = startRecorded();
  ASSERT_TRUE(focus(*run));
  // A full tap of Alt, unlike the held one in the test above, opens the status screen, and the
  // pause that follows gives it time to appear.
  ASSERT_TRUE(xdotool({"key", "alt"}));
  std::this_thread::sleep_for(300ms);
  auto other = startGame({"--frames", "100000"});
  ASSERT_TRUE(focus(*other));
  ASSERT_TRUE(waitForTitle(*run, "paused"));
  const std::string before = readText(out("rec.keys"));
  // The game stays without the focus for this whole time, and the signal then ends it while it is
  // still paused.
  std::this_thread::sleep_for(1500ms);
  ::kill(run->pid(), SIGTERM);
  ASSERT_EQ(run->wait(30s), 128 + SIGTERM) << run->output();
  const nlohmann::json dump = nlohmann::json::parse(readText(out("end.json")));
  EXPECT_EQ(dump["exit"], "signal 15");
  // Had virtual time run on during the pause, the pause alone would have brought it to 1500 ms.
  // What is counted here is the play before it.
  EXPECT_LT(dump["virtualMs"].get<double>(), 1500) << "1.5 s paused added no virtual time";
}

TEST_F(WindowEvents, F12WritesIntoTheScreenshotFolderAndAFailureOnlyShowsInTheTitle) {
  // Neither folder exists yet, so the run has to create both levels.
  const fs::path folder = shots.path() / "made" / "here";
  auto run = startGame({"--screenshot-dir", folder.string()});
  ASSERT_TRUE(focus(*run));
  ASSERT_TRUE(xdotool({"key", "F12"}));
  ASSERT_TRUE(xdotool({"key", "Escape"}));
  ASSERT_EQ(run->wait(30s), 0) << run->output();
  std::vector<fs::path> pictures;
  for (const auto& e : fs::directory_iterator(folder)) pictures.push_back(e.path());
  // One press of F12 gives one file, and the program's output must name that file by its full
  // path.
  ASSERT_EQ(pictures.size(), 1u);
  EXPECT_NE(run->output().find("screenshot: " + pictures[0].string() + "\n"), std::string::npos) << run->output();
  // A PNG file starts with one non-letter byte followed by the letters PNG, hence the offset of 1.
  EXPECT_EQ(readText(pictures[0]).substr(1, 3), "PNG");
  for (const auto& e : fs::recursive_directory_iterator(game.path()))
    EXPECT_NE(e.path().extension(), ".png") << "nothing goes into the game folder";

  // A plain file stands where the folder should be, so no picture can be written into it. The run
  // must carry on all the same and end with 0 on Escape.
  test::writeText(shots.real("a-file"), "not a folder");
  auto failing = startGame({"--screenshot-dir", shots.real("a-file").string()});
  ASSERT_TRUE(focus(*failing));
  ASSERT_TRUE(xdotool({"key", "F12"}));
  // The title can be read while the window exists, so this wait has to come before the Escape.
  ASSERT_TRUE(waitForTitle(*failing, "screenshot failed"));
  ASSERT_TRUE(xdotool({"key", "Escape"}));
  ASSERT_EQ(failing->wait(30s), 0) << failing->output();
  EXPECT_NE(failing->output().find("screenshot failed: "), std::string::npos) << failing->output();
}

TEST_F(WindowEvents, AWindowResizedBeyondAnyScreenIsDrawnSafely) {
  auto run = startGame({});
  ASSERT_TRUE(focus(*run));
  const std::string window = windowOf(*run);
  // At this size the window has about 1.19 billion pixels, far more than could sensibly be drawn
  // one by one.
  ASSERT_TRUE(xdotool({"windowsize", window, "34464", "34464"}));
  std::this_thread::sleep_for(300ms);
  // Back at a normal size the game must still take the Escape. The exit code is the check here,
  // not the picture.
  ASSERT_TRUE(xdotool({"windowsize", window, "640", "480"}));
  ASSERT_TRUE(xdotool({"key", "Escape"}));
  ASSERT_EQ(run->wait(30s), 0) << run->output();
}

TEST_F(WindowEvents, AWindowDestroyedOrKilledEndsTheRunWithItsOutputs) {
  // windowclose destroys the window and leaves the client connected, while windowkill makes the X
  // server cut the client off.
  for (const std::string how : {"windowclose", "windowkill"}) {
    SCOPED_TRACE(how);
    auto run = startRecorded();
    ASSERT_TRUE(focus(*run));
    // This key gives the recording something to keep, and the pause lets the game read it before
    // the window goes.
    ASSERT_TRUE(xdotool({"key", "Right"}));
    std::this_thread::sleep_for(200ms);
    ASSERT_TRUE(xdotool({how, windowOf(*run)}));
    // Exit code 3 sets a lost window apart from a normal end (0) and a fatal error (1).
    ASSERT_EQ(run->wait(30s), 3) << run->output();
    EXPECT_EQ(dumpExit(out("end.json")), "window-lost");
    const std::string recording = readText(out("rec.keys"));
    EXPECT_NE(recording.find(" down right\n"), std::string::npos) << recording;
    EXPECT_NE(recording.find("# run ended (window-lost)"), std::string::npos) << recording;
  }
}

TEST_F(WindowEvents, AFatalErrorWithoutTheErrorBoxEndsTheRunUnattended) {
  // The script names a picture the game folder does not have. The name becomes tiles\nothere.bmp
  // in the message.
  test::writeMinimalGame(game, "displayimage nothere\r\n");
  auto run = startRecorded();  // --no-error-box, as every windowed test
  // No key is sent, so a run that stopped to ask for one would fail this wait.
  ASSERT_EQ(run->wait(30s), 1) << run->output();
  EXPECT_NE(run->output().find("file not found: tiles\\nothere.bmp"), std::string::npos) << run->output();
  EXPECT_EQ(dumpExit(out("end.json")), "error");
}

TEST_F(WindowEvents, StopSignalsEndTheRunLikeClosingTheWindow) {
  for (int signal : {SIGTERM, SIGINT, SIGHUP}) {
    SCOPED_TRACE(signal);
    auto run = startRecorded();
    // Having the focus shows that the window is up, so the signal meets a game that is already
    // running.
    ASSERT_TRUE(focus(*run));
    ::kill(run->pid(), signal);
    // SIGHUP, for example, is signal 1, so the exit code is 129 and the dump says "signal 1".
    ASSERT_EQ(run->wait(30s), 128 + signal) << run->output();
    EXPECT_EQ(dumpExit(out("end.json")), "signal " + std::to_string(signal));
    EXPECT_NE(readText(out("rec.keys")).find("# run ended (signal"), std::string::npos);
  }
}

// A display server that stops answering (suspended, frozen) holds every
// call that waits for it, showing a frame as much as taking the window
// down: the run still ends, within a few seconds, with its outputs.
TEST_F(WindowEvents, RunsEndWhileTheDisplayServerIsStopped) {
  struct Case {
    const char* name;
    int signal;    // 0: the run ends by --until-ms
    bool walking;  // a picture waiting for a key is never shown again, a walking player on every frame
    int exitCode;
    std::string dumpExit;
  };
  const Case cases[] = {{"SIGTERM on a still picture", SIGTERM, false, 128 + SIGTERM, "signal 15"},
                        {"SIGINT while walking", SIGINT, true, 128 + SIGINT, "signal 2"},
                        {"the end of --until-ms on a still picture", 0, false, 0, "until"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::writeMinimalGame(game, c.walking ? "rem nothing\r\n" : "displayimage title\r\n");
    auto run = startGame({"--dump-state", out("end.json"), "--until-ms", c.signal ? "1000000" : "2500"});
    ASSERT_TRUE(focus(*run));
    if (c.walking) {
      ASSERT_TRUE(xdotool({"keydown", "Right"}));
    }
    std::this_thread::sleep_for(300ms);
    ASSERT_EQ(::kill(display->pid(), SIGSTOP), 0);
    if (c.signal) ::kill(run->pid(), c.signal);
    const std::optional<int> code = run->wait(15s);
    ::kill(display->pid(), SIGCONT);
    if (c.walking) {
      ASSERT_TRUE(displayAnswers(20s));
      ASSERT_TRUE(xdotool({"keyup", "Right"}));
    }
    ASSERT_EQ(code, c.exitCode) << run->output();
    EXPECT_EQ(dumpExit(out("end.json")), c.dumpExit);
    if (!c.signal) {
      EXPECT_NE(run->output().find("the display server did not answer within 2 s: the window is left to it"),
                std::string::npos)
          << run->output();
    }
  }
}

}  // namespace
}  // namespace qm
