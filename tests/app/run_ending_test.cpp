// A stop signal on a headless run ends it with its dump and recording
// written (on Windows, the console event the program takes for it).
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

}  // namespace
}  // namespace qm
