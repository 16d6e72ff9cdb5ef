/*
 * Drives HeadlessPlatform on its simulated clock, where time moves only as the calls make it. A
 * retrace wait goes to the next frame boundary and a keyboard poll adds a millisecond; both also
 * deliver the queued key bytes that have come due and can end the run at a limit. The tests
 * therefore choose the order of these calls to land on exact times. Others cover the colour
 * registers, the seeded random numbers and the pause.
 */
#include "platform/platform.h"

#include <gtest/gtest.h>

#include "core/fatal_error.h"
#include "support/temp_game.h"

namespace qm {
namespace {

struct PlatformTest : ::testing::Test {
  // Declared before platform, which is built from its path and must be destroyed first.
  test::TempGameDir dir;
  HeadlessPlatform platform{GameFiles(dir.path()), 42};
};

TEST_F(PlatformTest, RetraceMovesToTheNextFrameBoundaryAndPollsAddOneMs) {
  EXPECT_DOUBLE_EQ(platform.clock().ms(), 0.0);
  platform.waitForRetrace();
  EXPECT_NEAR(platform.clock().ms(), 1000.0 / 70, 1e-9);
  EXPECT_EQ(platform.clock().frames(), 1u);
  platform.pollKeyboard();
  platform.pollKeyboard();
  EXPECT_NEAR(platform.clock().ms(), 1000.0 / 70 + 2, 1e-9);
  // The wait aims at a boundary instead of adding a whole frame, which would end at 30.57 ms and
  // not 28.57.
  platform.waitForRetrace();  // from 16.29 ms to the boundary of frame 2
  EXPECT_NEAR(platform.clock().ms(), 2000.0 / 70, 1e-9);
  for (int i = 0; i < 13; ++i) platform.pollKeyboard();
  platform.waitForRetrace();  // 41.57 ms: past frame 2, before frame 3 at 42.86
  EXPECT_NEAR(platform.clock().ms(), 3000.0 / 70, 1e-9);
  EXPECT_EQ(platform.clock().frames(), 3u);
}

TEST_F(PlatformTest, DeliversReachedKeysInFileOrderBeforeThePortIsRead) {
  std::vector<uint8_t> seen;
  platform.setKeyboardHook([&] { seen.push_back(platform.keyboardPort()); });
  // The list is out of time order on purpose. At 14.3 ms 0x1D, due at 3 ms, comes before 0x9D, due
  // at 2 ms, and the 20 ms entry between them does not hold 0x9D back.
  platform.queueKeys({{3, 0x1D}, {1, 0x48}, {20, 0xC8}, {2, 0x9D}});
  platform.pollKeyboard();  // 1 ms
  EXPECT_EQ(seen, (std::vector<uint8_t>{0x48}));
  platform.waitForRetrace();  // 14.3 ms: both early ones, in file order
  EXPECT_EQ(seen, (std::vector<uint8_t>{0x48, 0x1D, 0x9D}));
  EXPECT_EQ(platform.keyboardPort(), 0x9D);
  EXPECT_TRUE(platform.keysPending());
  platform.waitForRetrace();  // 28.6 ms
  EXPECT_EQ(seen.back(), 0xC8);
  EXPECT_FALSE(platform.keysPending());
}

TEST_F(PlatformTest, BytesBeforeTheHookOnlyChangeThePort) {
  platform.queueKeys({{0, 0x39}});
  platform.pollKeyboard();
  EXPECT_EQ(platform.keyboardPort(), 0x39);
  int calls = 0;
  platform.setKeyboardHook([&] { ++calls; });
  // The byte was used up by the first poll, so a hook set later is not called for it.
  platform.pollKeyboard();
  EXPECT_EQ(calls, 0);
}

TEST_F(PlatformTest, RunLimitsEndTheRun) {
  platform.setLimits({.frames = 2, .untilMs = {}});
  platform.waitForRetrace();
  try {
    platform.waitForRetrace();
    FAIL();
  } catch (const ProgramEnd& end) {
    EXPECT_EQ(end.reason, EndReason::Frames);
  }
  // A new platform is needed because the first one's clock is already past 3 ms. Here the third
  // poll reaches the limit and throws.
  HeadlessPlatform timed(GameFiles(dir.path()), 1);
  timed.setLimits({.frames = {}, .untilMs = 3});
  timed.pollKeyboard();
  timed.pollKeyboard();
  EXPECT_THROW(timed.pollKeyboard(), ProgramEnd);
}

TEST_F(PlatformTest, ColourRegistersRefuseComponentsOutsideSixBits) {
  platform.setColourRegister(5, 63, 0, 1);
  EXPECT_EQ(platform.colourRegisters()[5].r, 63);
  // Each triple has one bad component, in a different place, so every component's check is
  // exercised.
  for (auto [r, g, b] : {std::tuple{64, 0, 0}, {0, -1, 0}, {0, 0, 100}}) {
    try {
      platform.setColourRegister(1, r, g, b);
      FAIL();
    } catch (const FatalError& e) {
      EXPECT_EQ(e.kind(), ErrorKind::IllegalFunctionCall);
    }
  }
  Palette p{};
  // 63 * 65536 + 63 * 256 + 63: each component has a byte of its own, at its maximum.
  p[0] = 4144959;  // white
  platform.setAllColourRegisters(p);
  EXPECT_EQ(platform.colourRegisters()[0].b, 63);
  p[7] = -1;
  EXPECT_THROW(platform.setAllColourRegisters(p), FatalError);
  // 64 is one above the maximum in the lowest byte; the other entries stay valid, so entry 7 alone
  // causes the error.
  p[7] = 64;
  EXPECT_THROW(platform.setAllColourRegisters(p), FatalError);
}

TEST_F(PlatformTest, RandomNumbersAreUniformInUnitRangeAndSeeded) {
  HeadlessPlatform same(GameFiles(dir.path()), 42);
  double sum = 0;
  for (int i = 0; i < 10000; ++i) {
    double u = platform.randomUnit();
    ASSERT_GE(u, 0.0);
    ASSERT_LT(u, 1.0);
    // Exact equality, since the same seed must give the same sequence.
    ASSERT_EQ(u, same.randomUnit());
    sum += u;
  }
  EXPECT_NEAR(sum / 10000, 0.5, 0.02);
}

// A platform away for three waits: how the window and the page pause.
class AwayPlatform : public HeadlessPlatform {
 public:
  using HeadlessPlatform::HeadlessPlatform;
  int waitsLeft = 3;
  int waits = 0;
  std::vector<std::string> titles;
  std::vector<double> msDuringWaits;

 protected:
  void waitWhileUnfocused() override {
    // The first function says whether to go on waiting and the second is one wait, so waitsLeft =
    // 3 gives three rounds.
    pauseWhile([this] { return waitsLeft > 0; },
               [this] {
                 --waitsLeft;
                 ++waits;
                 msDuringWaits.push_back(clock().ms());
               });
  }
  void showTitle(const std::string& title) override { titles.push_back(title + titleState(false, paused())); }
};

TEST(PlatformPause, TheTitleSaysPausedWhileAwayAndGameTimeStandsStill) {
  test::TempGameDir dir;
  AwayPlatform platform(GameFiles(dir.path()), 1);
  platform.setTitle("Game");
  // The poll adds its millisecond before the pause begins, so all three waits see 1 ms.
  platform.pollKeyboard();
  EXPECT_EQ(platform.waits, 3);
  EXPECT_EQ(platform.titles, (std::vector<std::string>{"Game", "Game (paused)", "Game"}));
  EXPECT_EQ(platform.msDuringWaits, (std::vector<double>{1, 1, 1}));
  EXPECT_EQ(titleState(true, false), " (fast-forward)");
  EXPECT_EQ(titleState(true, true), " (fast-forward) (paused)");
  EXPECT_EQ(titleState(false, false), "");
}

}  // namespace
}  // namespace qm
