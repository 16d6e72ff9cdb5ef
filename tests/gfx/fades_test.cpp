/*
 * Checks the palette fades: blanking the screen, doubling up to the base palette, and halving down
 * before the status palette appears. Each test sets g.basePalette or leaves it black, runs a fade,
 * then reads the recorded passes, the colour registers or g.workPalette. The brightening test
 * blacks out first, because that leaves the work palette at one, from which doubling can grow.
 */
#include "gfx/fades.h"

#include <gtest/gtest.h>

#include <vector>

#include "gfx/palette.h"
#include "platform/platform.h"
#include "support/fade_passes.h"

namespace qm {
namespace {

using test::FadeTest;

TEST_F(FadeTest, BlackOutBlanksTheScreenAndEveryRegister) {
  platform.videoMemory().fill(9);
  platform.setColourRegister(5, 63, 63, 63);
  blackOutForFadeIn(g);
  for (uint8_t b : platform.videoMemory()) ASSERT_EQ(b, 0);
  EXPECT_EQ(platform.colourRegisters()[5].r, 0);
  EXPECT_EQ(g.workPalette[7], joinColour(1, 1, 1));
  EXPECT_TRUE(platform.passes.empty());
}

TEST_F(FadeTest, BrightenDoublesFromOneUpToTheTarget) {
  g.basePalette[0] = joinColour(63, 63, 63);
  g.basePalette[1] = joinColour(5, 0, 1);
  blackOutForFadeIn(g);
  brightenToBasePalette(g);
  // Starting from 1, the sixth doubling gives 64 and is held at the target, 63. A target of 5 is
  // reached in the third pass (2, 4, then 8 held to 5) and stays there.
  EXPECT_EQ(redSteps(0), (std::vector<int>{2, 4, 8, 16, 32, 63}));
  EXPECT_EQ(redSteps(1), (std::vector<int>{2, 4, 5, 5, 5, 5}));
  EXPECT_EQ(g.workPalette, g.basePalette);
}

TEST_F(FadeTest, FadeOutHalvesToOneThenShowsTheStatusPalette) {
  g.basePalette[0] = joinColour(63, 0, 0);
  g.basePalette[1] = joinColour(3, 1, 0);
  platform.videoMemory().fill(9);
  fadeOutToStatus(g);
  EXPECT_EQ(redSteps(0), (std::vector<int>{31, 15, 7, 3, 1}));
  // Halving drops the remainder: 3 gives 1, then 0, and 0 stays 0 while entry 0 is still fading.
  EXPECT_EQ(redSteps(1), (std::vector<int>{1, 0, 0, 0, 0}));
  EXPECT_EQ(platform.passes[0][1].g, 0);
  Palette stats{};
  readPaletteFile(g, "tiles\\stats.pal", stats);
  EXPECT_EQ(g.workPalette, stats);
  const Components c = splitColour(stats[200]);
  EXPECT_EQ(platform.colourRegisters()[200].r, c.red);
  EXPECT_EQ(platform.colourRegisters()[200].b, c.blue);
  for (uint8_t b : platform.videoMemory()) ASSERT_EQ(b, 0);
  // The fade works on g.workPalette, so the base palette keeps its colours.
  EXPECT_EQ(g.basePalette[0], joinColour(63, 0, 0));
}

// Whichever component is the brightest, the fade goes on until it too is dark.
TEST_F(FadeTest, FadeOutEndsDarkWhicheverComponentIsBrightest) {
  for (const Components bright : {Components{63, 20, 10}, Components{10, 63, 20}, Components{20, 10, 63}}) {
    SCOPED_TRACE(testing::Message() << bright.red << "," << bright.green << "," << bright.blue);
    platform.passes.clear();
    g.basePalette[7] = joinColour(bright.red, bright.green, bright.blue);
    fadeOutToStatus(g);
    ASSERT_EQ(platform.passes.size(), 5u);  // 63: 31, 15, 7, 3, 1
    const Rgb6 last = platform.passes.back()[7];
    EXPECT_LE(last.r, 1);
    EXPECT_LE(last.g, 1);
    EXPECT_LE(last.b, 1);
  }
}

TEST_F(FadeTest, FadeOutOfABlackPaletteTakesOnePass) {
  fadeOutToStatus(g);
  EXPECT_EQ(platform.passes.size(), 1u);
}

}  // namespace
}  // namespace qm
