// Runs that end from outside: a stop signal on a headless run ends it with
// its dump and recording (on Windows, the console event the program takes
// for it), a kill leaves the recording written up to its last flush.
#include <gtest/gtest.h>

#include <filesystem>
#include <thread>

#include "app/run_ending_fixture.h"
#include "support/stop_signal.h"

namespace qm {
namespace {

using namespace std::chrono_literals;
using test::readText;
using test::RunEnding;

TEST_F(RunEnding, AStopSignalEndsAHeadlessRunWithItsDumpAndRecording) {
  auto run = startLongRun();
  // The recording is made once the handlers are in place (a slow start under wine).
  for (int i = 0; i < 300 && !std::filesystem::exists(out("rec.keys")); ++i) std::this_thread::sleep_for(50ms);
  std::this_thread::sleep_for(300ms);
  ASSERT_TRUE(test::sendStopSignal(run->pid(), SIGINT));
  ASSERT_EQ(run->wait(30s), 128 + SIGINT) << run->output();
  EXPECT_NE(readText(out("end.json")).find("\"exit\":\"signal 2\""), std::string::npos);
  EXPECT_NE(readText(out("rec.keys")).find("# run ended (signal 2)"), std::string::npos);
}

TEST_F(RunEnding, AKilledRunLeavesItsRecordingUpToTheLastFlush) {
  auto run = startLongRun();
  for (int i = 0; i < 300 && !std::filesystem::exists(out("rec.keys")); ++i) std::this_thread::sleep_for(50ms);
  std::this_thread::sleep_for(1500ms);  // past the first second's flush
  ASSERT_TRUE(test::killProcess(run->pid()));
  run->wait(30s);
  const std::string recording = readText(out("rec.keys"));
  EXPECT_NE(recording.find("down right\n"), std::string::npos) << recording;
  EXPECT_NE(recording.find("up right\n"), std::string::npos) << recording;
}

}  // namespace
}  // namespace qm
