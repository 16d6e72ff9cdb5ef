// Closing the console a run was started from ends it the way a stop signal
// does, its dump and recording written. Windows tells a program so by
// starting a thread in it that runs its console handlers; the test does the
// same (support/stop_signal.h), as wine's console window does not.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "support/child_process.h"
#include "support/minimal_game.h"
#include "support/stop_signal.h"
#include "support/temp_game.h"

namespace qm {
namespace {

using namespace std::chrono_literals;
using test::readText;

TEST(WindowsConsoleClose, EndsTheRunWithItsDumpAndRecordingWritten) {
  test::TempGameDir game, work;
  test::writeMinimalGame(game);
  test::writeText(work.real("in.keys"), "10 down right\n30 up right\n");
  test::ChildProcess run({test::builtProgram(), "--headless", "--game-dir", game.path().string(), "--frames",
                          "1000000000", "--keys", work.real("in.keys").string(), "--record",
                          work.real("rec.keys").string(), "--dump-state", work.real("end.json").string()});
  // The recording is made after the handlers are in place.
  for (int i = 0; i < 300 && !std::filesystem::exists(work.real("rec.keys")); ++i) std::this_thread::sleep_for(50ms);
  std::this_thread::sleep_for(300ms);
  ASSERT_TRUE(test::sendStopSignal(run.pid(), SIGTERM));  // the console closing
  ASSERT_EQ(run.wait(30s), 128 + 15) << run.output();
  EXPECT_NE(readText(work.real("end.json")).find("\"exit\":\"signal 15\""), std::string::npos);
  EXPECT_NE(readText(work.real("rec.keys")).find("# run ended (signal 15)"), std::string::npos);
}

}  // namespace
}  // namespace qm
