// --trace on whole headless runs: the lines reach the file or standard
// error, the run is the same run as without it, a file that cannot be
// made stops the run before it starts, and the trace stops at its size
// limit or a failed write, saying so at once, while the game goes on.
#include <gtest/gtest.h>

#include <filesystem>
#include <thread>

#include "support/child_process.h"
#include "support/linux_only.h"
#include "support/minimal_game.h"
#include "support/stop_signal.h"
#include "support/temp_game.h"

namespace qm {
namespace {

using test::readText;
using test::runProgramToEnd;

// A picture shown until a key, then a change after it.
const char* kScript =
    "ifgamestarts\r\n"
    "displayimage title\r\n"
    "lokal (4)=2\r\n"
    "end\r\n";

class TraceOption : public ::testing::Test {
 protected:
  void SetUp() override {
    test::writeMinimalGame(game, kScript);
    // The picture waits for a key. Space goes down at 200 and up at 300, well before --until-ms
    // 600, so the script gets past the picture to its third line within the run.
    test::writeText(work.real("keys.txt"), "200 down space\n300 up space\n");
  }
  // Keys, seed and end time are the same for every call, so two runs differ only by the arguments
  // added here and their results can be compared.
  test::ProgramResult run(std::vector<std::string> args) const {
    std::vector<std::string> all = {"--game-dir", game.path().string(), "--headless", "--keys", out("keys.txt"),
                                    "--seed", "3", "--until-ms", "600"};
    all.insert(all.end(), args.begin(), args.end());
    return runProgramToEnd(all);
  }
  std::string out(const std::string& name) const { return work.real(name).string(); }

  test::TempGameDir game;
  test::TempGameDir work;
};

// Each line gives the script file, the line number and what changed, with old and new value. The
// test of the file compares it whole, so later passes must add nothing: ifgamestarts has cleared
// gameJustStarted and the block is not entered again.
const char* kTrace =
    "script\\mainscr.txt:1: gameJustStarted 1 -> 0\n"
    "script\\mainscr.txt:2: picture tiles\\title.bmp shown\n"
    "script\\mainscr.txt:3: lokal (4) 0 -> 2\n";

TEST_F(TraceOption, WritesTheFileAndLeavesTheRunAsItWas) {
  test::ProgramResult traced = run({"--trace", out("trace.txt"), "--dump-state", out("a.json"), "--screenshot", out("a.png")});
  ASSERT_EQ(traced.exitCode, 0) << traced.output;
  EXPECT_EQ(readText(work.real("trace.txt")), kTrace);
  test::ProgramResult plain = run({"--dump-state", out("b.json"), "--screenshot", out("b.png")});
  ASSERT_EQ(plain.exitCode, 0) << plain.output;
  EXPECT_TRUE(readText(work.real("a.json")) == readText(work.real("b.json"))) << "the dumps differ";
  EXPECT_TRUE(readText(work.real("a.png")) == readText(work.real("b.png"))) << "the screenshots differ";
}

TEST_F(TraceOption, ADashWritesToStandardError) {
  test::ProgramResult r = run({"--trace", "-"});
  ASSERT_EQ(r.exitCode, 0) << r.output;
  // Searched for and not compared whole, since the output may hold other text of the program too.
  EXPECT_NE(r.output.find(kTrace), std::string::npos) << r.output;
}

TEST_F(TraceOption, AFileThatCannotBeMadeStopsTheRunBeforeItStarts) {
  // Among these paths are one in a folder that does not exist and one that is itself a folder. The
  // absent dump shows that the run never started.
  for (const std::string& path : {out("missing/trace.txt"), work.path().string(), std::string()}) {
    test::ProgramResult r = run({"--trace", path, "--dump-state", out("d.json")});
    EXPECT_EQ(r.exitCode, 2) << path << ": " << r.output;
    EXPECT_NE(r.output.find("trace"), std::string::npos) << r.output;
    EXPECT_FALSE(std::filesystem::exists(work.real("d.json"))) << path << ": the run started";
  }
}

// Every pass of the script changes something: the trace grows fast.
const char* kBusyScript = "lokal (4)=1\r\nlokal (4)=2\r\n";

TEST_F(TraceOption, StopsAtItsLimitAndTheGameGoesOn) {
  test::writeMinimalGame(game, kBusyScript);
  // Started directly, because run() would add --until-ms 600 and its keys, and the run has to be
  // ended by its 2000 frames.
  test::ProgramResult r = runProgramToEnd({"--game-dir", game.path().string(), "--headless", "--frames", "2000",
                                           "--trace", out("trace.txt"), "--trace-limit", "2kB", "--dump-state",
                                           out("end.json")});
  ASSERT_EQ(r.exitCode, 0) << r.output;
  const std::string trace = readText(work.real("trace.txt"));
  // The suffix kB counts 1000 bytes, so 2kB is 2000. The closing note is itself part of the limit:
  // the whole file, note included, must stay within 2000 bytes, so room has to be kept for it.
  const std::string note = "# trace stopped: it reached its limit of 2000 bytes (--trace-limit)\n";
  EXPECT_LE(trace.size(), 2000u);
  // Guards the subtraction below: with a trace shorter than the note the unsigned difference would
  // wrap and substr would throw.
  ASSERT_GE(trace.size(), note.size());
  EXPECT_EQ(trace.substr(trace.size() - note.size()), note);
  EXPECT_NE(r.output.find("the trace (" + out("trace.txt") +
                          ") reached its limit of 2000 bytes (--trace-limit): tracing stops, the game goes on"),
            std::string::npos)
      << r.output;
  EXPECT_NE(readText(work.real("end.json")).find("\"frames\":2000,"), std::string::npos) << "the game went on";
}

TEST_F(TraceOption, ALimitThatIsNoSizeOrTooSmallIsRefused) {
  // 1023 is a well-formed size and is refused only for being too small. The others include a
  // negative number, a fraction and an unknown unit.
  for (const char* limit : {"1023", "-5", "1.5MB", "5x", ""}) {
    test::ProgramResult r = run({"--trace", out("t.txt"), "--trace-limit", limit, "--dump-state", out("d.json")});
    EXPECT_EQ(r.exitCode, 2) << limit << ": " << r.output;
    EXPECT_NE(r.output.find("--trace-limit"), std::string::npos) << r.output;
    EXPECT_FALSE(std::filesystem::exists(work.real("d.json"))) << limit << ": the run started";
  }
}

TEST_F(TraceOption, AFailedWriteIsToldAtOnceAndTheGameGoesOn) {
  QM_LINUX_ONLY("a device that is always full (/dev/full)");
  if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  test::writeMinimalGame(game, kBusyScript);
  // A ChildProcess, because the output must be read while the game still runs. The frame count is
  // so large that the run should not end by itself before the signal.
  test::ChildProcess running({test::builtProgram(), "--game-dir", game.path().string(), "--headless", "--frames",
                              "100000000", "--trace", "/dev/full", "--dump-state", out("end.json")});
  const std::string told = "cannot write the trace (/dev/full): No space left on device: tracing stops, the game goes on";
  // Polls for about five seconds at most and stops as soon as the message appears. This shows that
  // the failure is told during the run and not just at its end.
  for (int i = 0; i < 100 && running.output().find(told) == std::string::npos; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_NE(running.output().find(told), std::string::npos) << running.output();
  // Has to come before the signal, as it proves that the failed write did not end the game.
  EXPECT_TRUE(running.running()) << "the game goes on";
  ASSERT_TRUE(test::sendStopSignal(running.pid(), SIGTERM));
  // The run ends by the signal, but its trace was not written.
  EXPECT_EQ(running.wait(std::chrono::seconds(30)), 1) << running.output();
  EXPECT_NE(readText(work.real("end.json")).find("\"exit\":\"signal 15\""), std::string::npos);
}

}  // namespace
}  // namespace qm
