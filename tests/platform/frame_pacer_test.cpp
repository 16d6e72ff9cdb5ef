/*
 * Drives a FramePacer on simulated time, so a second of frames runs instantly and with exact
 * results. The pacer reads the time and sleeps through two callbacks; the sleep callback logs its
 * deadline and jumps the clock there, so the log shows what the pacer chose to wait for.
 */
#include "platform/frame_pacer.h"

#include <gtest/gtest.h>

#include <vector>

namespace qm {
namespace {

using namespace std::chrono_literals;
using Clock = FramePacer::Clock;

// A clock that moves only when the pacer sleeps or the test says so.
struct FakeTime {
  Clock::time_point now{};
  std::vector<Clock::duration> sleeps;  // from the start
  FramePacer pacer{[this] { return now; },
                   [this](Clock::time_point until) {
                     sleeps.push_back(until - Clock::time_point{});
                     now = until;
                   }};
};

// Integer division gives 14285714 ns, so 70 frames end 20 ns short of a second, well inside the
// 1e-6 s tolerance.
constexpr Clock::duration kFrame = std::chrono::nanoseconds(1'000'000'000 / 70);

TEST(FramePacer, PacesSeventyFramesASecond) {
  FakeTime t;
  for (int i = 0; i < 71; ++i) t.pacer.waitForFrame();
  ASSERT_EQ(t.sleeps.size(), 70u) << "the first frame is due at once";
  EXPECT_EQ(t.sleeps.back(), 70 * kFrame);
  EXPECT_NEAR(std::chrono::duration<double>(t.now - Clock::time_point{}).count(), 1.0, 1e-6);
}

TEST(FramePacer, FastForwardRunsFourTimesAsFastAndShowsOneFramePerRefresh) {
  FakeTime t;
  t.pacer.setRefresh(16ms);
  t.pacer.setFastForward(true);
  int shown = 0;
  for (int i = 0; i < 281; ++i) {
    t.pacer.waitForFrame();
    if (t.pacer.presentDue()) {
      t.pacer.shown();
      ++shown;
    }
  }
  EXPECT_NEAR(std::chrono::duration<double>(t.now - Clock::time_point{}).count(), 1.0, 1e-3);
  // Steps are about 3.57 ms; showing each fifth one, the first past 16 ms, gives some 56 a second.
  EXPECT_GE(shown, 55);
  EXPECT_LE(shown, 64) << "about one frame per 16 ms refresh";
  t.pacer.setFastForward(false);
  EXPECT_TRUE(t.pacer.presentDue()) << "at normal speed every frame is shown";
}

TEST(FramePacer, AfterFallingBehindOrAPauseFramesComeAtTheNormalRateAgain) {
  for (bool pause : {false, true}) {
    FakeTime t;
    t.pacer.waitForFrame();
    t.now += 5s;  // a stall, or the window without the focus
    if (pause) t.pacer.restart();
    const size_t before = t.sleeps.size();
    // This frame is long overdue and returns without a sleep, so only the next two calls add
    // entries.
    t.pacer.waitForFrame();
    t.pacer.waitForFrame();
    t.pacer.waitForFrame();
    ASSERT_EQ(t.sleeps.size() - before, 2u) << "pause " << pause;
    EXPECT_EQ(t.sleeps.back() - t.sleeps[before], kFrame) << "no burst to catch up";
  }
}

}  // namespace
}  // namespace qm
