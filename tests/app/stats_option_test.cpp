// --stats: one line of real-time figures at the end of a run, every frame counted.
#include <gtest/gtest.h>

#include "support/child_process.h"
#include "support/minimal_game.h"
#include "support/temp_game.h"

namespace qm {
namespace {

class StatsOption : public ::testing::Test {
 protected:
  void SetUp() override { test::writeMinimalGame(game); }
  // No frame limit is set here, so each test passes its own.
  test::ProgramResult run(std::vector<std::string> args) const {
    std::vector<std::string> all = {"--game-dir", game.path().string(), "--headless"};
    all.insert(all.end(), args.begin(), args.end());
    return test::runProgramToEnd(all);
  }
  test::TempGameDir game;
};

TEST_F(StatsOption, PrintsOneLineCountingEveryRetraceWait) {
  const test::ProgramResult r = run({"--frames", "25", "--stats"});
  ASSERT_EQ(r.exitCode, 0) << r.output;
  // The frame count must equal the --frames value exactly, because " seconds=" has to follow the
  // 25 directly.
  const size_t at = r.output.find("stats: frames=25 seconds=");
  ASSERT_NE(at, std::string::npos) << r.output;
  // Searching from one past the first match finds a second stats line if there is one. The fields
  // below are looked for from the first match on, in any order.
  EXPECT_EQ(r.output.find("stats:", at + 1), std::string::npos) << r.output;
  for (const char* field : {" per_second=", " longest_interval_ms=", " cpu_percent=", " peak_rss_kb="})
    EXPECT_NE(r.output.find(field, at), std::string::npos) << field << " in " << r.output;
}

TEST_F(StatsOption, AlsoAfterAFatalErrorAndNeverWithoutTheOption) {
  // This replaces the fixture's main script with one that switches to a file that does not exist,
  // which makes the run fail. It may stop short of 25 frames, so the count is left open below.
  test::writeText(game.real("script/mainscr.txt"), "switchscript (missing.txt)\r\n");
  const test::ProgramResult failed = run({"--frames", "25", "--stats"});
  EXPECT_EQ(failed.exitCode, 1);
  EXPECT_NE(failed.output.find("stats: frames="), std::string::npos) << failed.output;
  // The broken script is still in place, so this run's exit code is not checked, just the absence
  // of the line.
  const test::ProgramResult plain = run({"--frames", "25"});
  EXPECT_EQ(plain.output.find("stats:"), std::string::npos) << plain.output;
}

}  // namespace
}  // namespace qm
