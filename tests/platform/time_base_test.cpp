/*
 * Steps a virtual clock by hand with keyboard polls and retrace waits, and checks when queued
 * bytes arrive and what ends a run. The clock counts in sevenths of a millisecond: a poll adds 7
 * units (1 ms), and a frame lasts 100 units (1/70 s). Both calls are sync points, the moments at
 * which due bytes are delivered and limits are tested. Keys, limits and the stall guard are set
 * first, then the test steps the clock.
 */
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "core/fatal_error.h"
#include "harness/platform_factory.h"
#include "harness/run_options.h"
#include "input/keyboard.h"
#include "platform/platform.h"
#include "support/temp_game.h"

namespace qm {
namespace {

using Delivery = std::pair<int64_t, uint8_t>;  // sync point (units), byte

// Notes each delivery in whole units, which compare exactly where milliseconds would not. The
// observer keeps the addresses of this object and of the platform, so a Recorded must stay where
// it is while bytes can still arrive.
struct Recorded {
  explicit Recorded(Platform& p) {
    p.setDeliveryObserver([this, &p](double ms, uint8_t byte) {
      EXPECT_DOUBLE_EQ(ms, p.clock().ms());
      seen.push_back({p.clock().units(), byte});
    });
  }
  std::vector<Delivery> seen;
};

TEST(TimeBase, OnAFrameBoundaryTheRetraceWaitGoesToTheNextOne) {
  test::HeadlessGame game;
  Platform& p = *game.platform;
  for (int i = 0; i < 100; ++i) p.pollKeyboard();
  ASSERT_EQ(p.clock().units(), 700);  // 100 ms: frame 7 begins
  p.waitForRetrace();
  // A wait that starts on a boundary still lasts a whole frame, 700 to 800. frames() counts the
  // waits and not the time passed, so it is 1 here.
  EXPECT_EQ(p.clock().units(), 800);
  EXPECT_EQ(p.clock().frames(), 1u);
}

TEST(TimeBase, AnEventWaitsForTheFirstSyncPointAtOrAfterItsTime) {
  test::HeadlessGame game;
  Platform& p = *game.platform;
  Recorded r(p);
  // 14.285 ms is cut from 100/7 ms: it is the first frame boundary. 14.3 ms
  // comes after it, at the next poll.
  p.queueKeys({{14.285, 1}, {14.3, 2}, {0, 3}});
  // The wait ends at 100 units. Bytes 1 and 3 are due by then and come in the order they were
  // queued, although 3 has the earlier time. Byte 2 at 14.3 ms is 100.1 units, so it waits for the
  // poll at 107 without holding back byte 3.
  p.waitForRetrace();
  p.pollKeyboard();
  EXPECT_EQ(r.seen, (std::vector<Delivery>{{100, 1}, {100, 3}, {107, 2}}));
}

TEST(TimeBase, BytesBeforeTheHookChangeThePortOnly) {
  test::HeadlessGame game;
  Game& g = game.g();
  game.platform->queueKeys({{1, 30}, {3, 48}, {4, 0x9E}});
  pollKeyStates(g);
  EXPECT_EQ(game.platform->keyboardPort(), 30);
  EXPECT_EQ(g.keyDown[30], 0);
  buildKeyboardHandler(g);
  installKeyboardHandler(g);
  pollKeyStates(g);
  pollKeyStates(g);
  EXPECT_EQ(g.keyDown[48], 1);
  EXPECT_EQ(g.keyDown[30], 0);
  // 0x9E is 30 + 128, the release of a key whose press came before the hook and was never noted as
  // down.
  pollKeyStates(g);
  EXPECT_EQ(g.keyDown[30], 0);  // its break code: no change
  EXPECT_EQ(game.platform->keyboardPort(), 0x9E);
}

TEST(TimeBase, UntilEndsAtTheFirstSyncPointAtOrAfterIt) {
  test::HeadlessGame game;
  Platform& p = *game.platform;
  Recorded r(p);
  p.setLimits({std::nullopt, 3.0});
  p.queueKeys({{3, 1}});
  p.pollKeyboard();
  p.pollKeyboard();
  try {
    // The third poll reaches 3 ms, exactly the limit. The limit is tested before delivery, so the
    // byte stamped 3 stays in the queue.
    p.pollKeyboard();
    FAIL();
  } catch (const ProgramEnd& end) {
    EXPECT_EQ(end.reason, EndReason::Until);
  }
  EXPECT_TRUE(r.seen.empty());  // the run ends before that sync point delivers
}

TEST(TimeBase, FramesEndsAtTheNthRetraceWait) {
  test::HeadlessGame game;
  Platform& p = *game.platform;
  p.setLimits({2, std::nullopt});
  p.waitForRetrace();
  // These 50 ms pass three frame boundaries, yet the frame count stays at 1.
  for (int i = 0; i < 50; ++i) p.pollKeyboard();  // polls never end a run by frames
  try {
    p.waitForRetrace();
    FAIL();
  } catch (const ProgramEnd& end) {
    EXPECT_EQ(end.reason, EndReason::Frames);
  }
  EXPECT_EQ(p.clock().frames(), 2u);
}

// Runs `step` up to a million times; the guard's message, or "" when it never
// stopped the run.
template <typename Step>
std::string stallMessage(Step step) {
  // Only RunStalled is caught. A ProgramEnd passes through to the caller, which the test with a
  // frame limit relies on.
  try {
    for (int i = 0; i < 1'000'000; ++i) step();
  } catch (const RunStalled& e) {
    return e.what();
  }
  return "";
}

TEST(TimeBase, AKeyboardLoopWithNothingLeftToDeliverIsStopped) {
  test::HeadlessGame game;
  Platform& p = *game.platform;
  p.setLimits({1000000, std::nullopt});
  p.setStallGuard(60000);
  p.queueKeys({{100, 1}});
  p.waitForRetrace();
  const std::string message = stallMessage([&] { p.pollKeyboard(); });
  EXPECT_NE(message.find("waits for a key"), std::string::npos) << message;
  // The wait ends at 14.29 ms and 86 polls later, at 100.29 ms, the byte arrives. The guard counts
  // its 60000 ms from that delivery.
  EXPECT_GT(p.clock().ms(), 60100);
  EXPECT_LE(p.clock().ms(), 60102);
}

TEST(TimeBase, RetraceWaitsCountAsProgressOnlyWithFrames) {
  {
    test::HeadlessGame game;
    game.platform->setLimits({10000, std::nullopt});
    game.platform->setStallGuard(60000);
    // 10000 waits take about 142857 ms, more than twice the guard's span, and still the frame
    // limit is what ends the run.
    EXPECT_THROW(stallMessage([&] { game.platform->waitForRetrace(); }), ProgramEnd);
  }
  test::HeadlessGame game;
  Platform& p = *game.platform;
  p.setStallGuard(60000);
  p.queueKeys({{0, 1}, {0, 0x81}});
  const std::string message = stallMessage([&] { p.waitForRetrace(); });
  EXPECT_NE(message.find("every key was delivered"), std::string::npos) << message;
  // Both bytes came at the first retrace wait (1000 / 70 ms).
  EXPECT_GT(p.clock().ms(), 60000 + 1000.0 / 70);
  EXPECT_LT(p.clock().ms(), 60000 + 3 * 1000.0 / 70);
}

TEST(TimeBase, AKeyStillToComeHoldsTheGuardOff) {
  test::HeadlessGame game;
  Platform& p = *game.platform;
  p.setStallGuard(60000);
  p.queueKeys({{90000, 1}});
  EXPECT_NE(stallMessage([&] { p.pollKeyboard(); }), "");
  // The guard's span passes once before the key is due. It starts to count at the delivery: 90000
  // + 60000 = 150000.
  EXPECT_GT(p.clock().ms(), 150000);
}

TEST(TimeBase, OnlyAHeadlessRunWithoutUntilIsGuarded) {
  test::TempGameDir dir;
  RunOptions options;
  options.gameDir = dir.path().string();
  options.headless = true;
  options.frames = 10;
  options.keys.keys = {{5, 30}};
  std::unique_ptr<Platform> guarded = makePlatform(options, 1);
  EXPECT_EQ(guarded->stallGuard(), kStallMs);
  EXPECT_EQ(guarded->limits().frames, 10u);
  EXPECT_TRUE(guarded->keysPending());
  options.untilMs = 500;
  // With a time limit the run has an end of its own, and makePlatform leaves the guard unset.
  EXPECT_FALSE(makePlatform(options, 1)->stallGuard());
}

}  // namespace
}  // namespace qm
