// The --stats figures: their one fixed line, and what a run of frames counts.
#include <gtest/gtest.h>

#include "harness/pass_stats.h"

namespace qm {
namespace {

// The rate divides intervals, not frames: 701 frames span 700 intervals, and 700 / 10 s gives
// 70.00. CPU is 1.5 s / 10 s, or 15.0 percent.
TEST(PassStats, TheLineGivesTheRateOverIntervalsAndTheShareOfOneCore) {
  PassFigures f;
  f.frames = 701;
  f.seconds = 10;
  f.longestIntervalMs = 15.25;
  f.cpuSeconds = 1.5;
  f.peakResidentKb = 9000;
  EXPECT_EQ(statsLine(f),
            "stats: frames=701 seconds=10.000 per_second=70.00 longest_interval_ms=15.25 cpu_percent=15.0 "
            "peak_rss_kb=9000");
}

// Neither case has an interval to divide by. The blanks around the searched text pin the whole
// field, so 10.00 could not match.
TEST(PassStats, NoFramesOrOneFrameGiveNoRate) {
  PassStats none;
  EXPECT_EQ(none.figures().frames, 0u);
  EXPECT_NE(statsLine(none.figures()).find(" per_second=0.00 "), std::string::npos);
  PassStats one;
  one.frame();
  EXPECT_EQ(one.figures().frames, 1u);
  EXPECT_EQ(one.figures().longestIntervalMs, 0);
  EXPECT_NE(statsLine(one.figures()).find(" per_second=0.00 "), std::string::npos);
}

TEST(PassStats, CountsEveryFrameAndKeepsTheLongestGap) {
  PassStats stats;
  for (int i = 0; i < 5; ++i) stats.frame();
  const PassFigures f = stats.figures();
  EXPECT_EQ(f.frames, 5u);
  EXPECT_GE(f.seconds, 0);
  // One gap cannot outlast the whole span; the 1e-9 absorbs rounding from seconds to milliseconds.
  EXPECT_LE(f.longestIntervalMs, f.seconds * 1000 + 1e-9);
  EXPECT_GT(f.peakResidentKb, 0);
}

}  // namespace
}  // namespace qm
