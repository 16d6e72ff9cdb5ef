// The --stats figures: their one fixed line, and what a run of frames counts.
#include <gtest/gtest.h>

#include <chrono>

#include "harness/pass_stats.h"
#include "harness/process_usage.h"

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
  using Clock = std::chrono::steady_clock;
  // Frames at least a millisecond apart, one gap of at least 4: the span
  // lies between the gaps waited and the time around the first and last frame.
  auto waitAtLeast = [](std::chrono::microseconds gap) {
    const Clock::time_point from = Clock::now();
    while (Clock::now() - from < gap) {
    }
  };
  PassStats stats;
  const Clock::time_point before = Clock::now();
  stats.frame();
  for (int i = 1; i < 5; ++i) {
    waitAtLeast(std::chrono::microseconds(i == 2 ? 4000 : 1000));
    stats.frame();
  }
  const double outerSeconds = std::chrono::duration<double>(Clock::now() - before).count();
  const PassFigures f = stats.figures();
  EXPECT_EQ(f.frames, 5u);
  EXPECT_GE(f.seconds, 0.007);
  EXPECT_LE(f.seconds, outerSeconds);
  EXPECT_GE(f.longestIntervalMs, 4);
  EXPECT_LE(f.longestIntervalMs, f.seconds * 1000 - 3 + 1e-9);  // the other three gaps lie outside it
  EXPECT_GE(f.cpuSeconds, 0);
  // One thread, waiting on the clock; user and system time each counted in steps.
  EXPECT_LE(f.cpuSeconds, outerSeconds + 0.01 + 2 * cpuSecondsStep());
  EXPECT_GT(f.peakResidentKb, 0);
}

}  // namespace
}  // namespace qm
