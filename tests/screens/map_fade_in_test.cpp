/*
 * Runs fadeInMap on a recording platform and checks the colour levels of each pass, the palettes
 * left behind and the picture shown.
 */
#include "screens/map_fade_in.h"

#include <gtest/gtest.h>

#include <vector>

#include "gfx/palette.h"
#include "support/fade_passes.h"

namespace qm {
namespace {

using test::FadeTest;

TEST_F(FadeTest, FadeInDoublesFromOneUpToTheTarget) {
  g.basePalette[0] = joinColour(63, 63, 63);
  g.basePalette[1] = joinColour(5, 0, 1);
  g.frameBuffer.fill(7);
  platform.videoMemory().fill(9);
  const Palette before = g.basePalette;
  fadeInMap(g);
  // The limit doubles with each pass and every component stops at its own target: 63 is cut from
  // 64 in the sixth pass, 5 from 8 in the third.
  EXPECT_EQ(redSteps(0), (std::vector<int>{2, 4, 8, 16, 32, 63}));
  EXPECT_EQ(redSteps(1), (std::vector<int>{2, 4, 5, 5, 5, 5}));
  EXPECT_EQ(platform.passes.back()[1].b, 1);
  EXPECT_EQ(platform.passes.back()[1].g, 0);
  EXPECT_EQ(g.workPalette, g.basePalette);
  EXPECT_EQ(g.basePalette, before);
  EXPECT_EQ(platform.videoMemory()[0], 7);  // the FrameBuffer, not cleared first, is shown
}

TEST_F(FadeTest, FadeInOfABlackPaletteTakesOnePass) {
  fadeInMap(g);
  EXPECT_EQ(platform.passes.size(), 1u);
  EXPECT_EQ(redSteps(3), (std::vector<int>{0}));
}

}  // namespace
}  // namespace qm
