// Stream outputs whose reader goes away or stops reading: the run ends with
// its own exit code and every other output written, and never hangs.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "support/child_process.h"
#include "support/minimal_game.h"
#include "support/temp_game.h"

namespace qm {
namespace {

using namespace std::chrono_literals;
using test::readText;

// Every pass of the script changes something: the trace grows fast.
const char* kBusyScript = "lokal (4)=1\r\nlokal (4)=2\r\nlokal (4)=3\r\n";

struct LostOutputCase {
  const char* name;
  // A bash script; $Q is the program with the game folder, $E a long run
  // with its dump and screenshot, $W the work folder holding the FIFO f and keys.txt.
  const char* script;
  int exitCode;
  const char* dumpExit;  // in $W/end.json; empty: the dump went to the lost stream
};

const LostOutputCase kCases[] = {
    {"a trace on standard error whose reader leaves",
     "$Q $E --trace - 2>&1 >/dev/null | head -c 100 >/dev/null; exit ${PIPESTATUS[0]}", 4, "output-closed"},
    {"a dump on standard output whose reader leaves",
     "$Q --frames 20 --dump-state /dev/stdout --screenshot $W/end.png | head -c 10 >/dev/null; exit ${PIPESTATUS[0]}", 4, ""},
    {"a trace FIFO whose reader leaves", "head -c 100 $W/f >/dev/null & $Q $E --trace $W/f", 4, "output-closed"},
    {"a recording FIFO whose reader leaves",
     "head -c 10 $W/f >/dev/null & $Q $E --keys $W/keys.txt --record $W/f", 4, "output-closed"},
    {"a trace FIFO whose reader stops reading", "exec 3<>$W/f; $Q $E --trace $W/f", 5, "output-stalled"},
    {"a stop signal while the reader stops reading",
     "exec 3<>$W/f; $Q $E --trace $W/f & pid=$!; sleep 0.5; kill -TERM $pid; wait $pid", 128 + 15, "signal 15"},
};

TEST(LostOutput, EndsTheRunWithEveryOtherOutputWritten) {
  test::TempGameDir game, work;
  test::writeMinimalGame(game, kBusyScript);
  test::writeText(work.real("keys.txt"), "10 down right\n30 up right\n");
  // A run the old way would hang for ever: each gets 20 s, then is killed.
  const std::string program = "timeout -s KILL 20 " + test::builtProgram() + " --headless --game-dir " + game.path().string();
  const std::string run = "--frames 100000000 --dump-state " + work.real("end.json").string() + " --screenshot " +
                          work.real("end.png").string();
  for (const LostOutputCase& c : kCases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove(work.real("f"));
    std::filesystem::remove(work.real("end.json"));
    std::filesystem::remove(work.real("end.png"));
    ASSERT_EQ(::mkfifo(work.real("f").c_str(), 0600), 0);
    test::ChildProcess shell({"/bin/bash", "-c", c.script}, {{"Q", program}, {"E", run}, {"W", work.path().string()}});
    ASSERT_EQ(shell.wait(15s), c.exitCode) << shell.output();
    if (*c.dumpExit) {
      EXPECT_NE(readText(work.real("end.json")).find(std::string("\"exit\":\"") + c.dumpExit + "\""),
                std::string::npos);
    }
    EXPECT_TRUE(std::filesystem::exists(work.real("end.png")));
  }
}

}  // namespace
}  // namespace qm
