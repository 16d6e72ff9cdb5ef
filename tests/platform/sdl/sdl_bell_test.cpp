/*
 * Checks the bell's samples at three common rates by length, loudness and number of sign changes.
 */
#include "platform/sdl/sdl_bell.h"

#include <gtest/gtest.h>

namespace qm {
namespace {

TEST(Bell, TheToneIsATenthOfASecondOfAnEightHundredEightyHertzSquareWave) {
  for (int rate : {22050, 44100, 48000}) {
    SCOPED_TRACE(rate);
    const std::vector<int16_t> tone = bellTone(rate);
    ASSERT_EQ(tone.size(), static_cast<size_t>(rate / 10));
    int flips = 0;
    for (size_t i = 1; i < tone.size(); ++i) {
      // With a constant magnitude, a sample can differ from the last only in sign.
      ASSERT_EQ(std::abs(tone[i]), std::abs(tone[0]));
      if (tone[i] != tone[i - 1]) ++flips;
    }
    EXPECT_NEAR(flips, 2 * 88, 2) << "two sign changes a period, 88 periods";
  }
}

}  // namespace
}  // namespace qm
