#include "gfx/fades.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "gfx/palette.h"
#include "platform/platform.h"
#include "support/minimal_game.h"
#include "support/temp_game.h"

namespace qm {
namespace {

// Remembers the registers at every palette pass the fades present.
class PassRecorder : public HeadlessPlatform {
 public:
  using HeadlessPlatform::HeadlessPlatform;
  void presentPalettePass() override { passes.push_back(colourRegisters()); }
  std::vector<std::array<Rgb6, 256>> passes;
};

class FadesTest : public ::testing::Test {
 protected:
  test::TempGameDir dir;
  PassRecorder platform{GameFiles(dir.path()), 1};
  std::unique_ptr<GameState> state = std::make_unique<GameState>();
  GameState& g = *state;

  void SetUp() override {
    g.platform = &platform;
    setStartValues(g, {});
    test::writeMinimalGame(dir);
  }
  std::vector<int> redSteps(int entry) const {
    std::vector<int> out;
    for (const auto& pass : platform.passes) out.push_back(pass[static_cast<size_t>(entry)].r);
    return out;
  }
};

TEST_F(FadesTest, FadeInDoublesFromOneUpToTheTarget) {
  g.basePalette[0] = joinColour(63, 63, 63);
  g.basePalette[1] = joinColour(5, 0, 1);
  g.frameBuffer.fill(7);
  platform.videoMemory().fill(9);
  const Palette before = g.basePalette;
  fadeInMap(g);
  EXPECT_EQ(redSteps(0), (std::vector<int>{2, 4, 8, 16, 32, 63}));
  EXPECT_EQ(redSteps(1), (std::vector<int>{2, 4, 5, 5, 5, 5}));
  EXPECT_EQ(platform.passes.back()[1].b, 1);
  EXPECT_EQ(platform.passes.back()[1].g, 0);
  EXPECT_EQ(g.workPalette, g.basePalette);
  EXPECT_EQ(g.basePalette, before);
  EXPECT_EQ(platform.videoMemory()[0], 7);  // the FrameBuffer, not cleared first, is shown
}

TEST_F(FadesTest, FadeInOfABlackPaletteTakesOnePass) {
  fadeInMap(g);
  EXPECT_EQ(platform.passes.size(), 1u);
  EXPECT_EQ(redSteps(3), (std::vector<int>{0}));
}

TEST_F(FadesTest, FadeOutHalvesToOneThenShowsTheStatusPalette) {
  g.basePalette[0] = joinColour(63, 0, 0);
  g.basePalette[1] = joinColour(3, 1, 0);
  platform.videoMemory().fill(9);
  fadeOutToStatus(g);
  EXPECT_EQ(redSteps(0), (std::vector<int>{31, 15, 7, 3, 1}));
  EXPECT_EQ(redSteps(1), (std::vector<int>{1, 0, 0, 0, 0}));
  EXPECT_EQ(platform.passes[0][1].g, 0);
  Palette stats{};
  readPaletteFile(g, "tiles\\stats.pal", stats);
  EXPECT_EQ(g.workPalette, stats);
  const Components c = splitColour(stats[200]);
  EXPECT_EQ(platform.colourRegisters()[200].r, c.red);
  EXPECT_EQ(platform.colourRegisters()[200].b, c.blue);
  for (uint8_t b : platform.videoMemory()) ASSERT_EQ(b, 0);
  EXPECT_EQ(g.basePalette[0], joinColour(63, 0, 0));
}

TEST_F(FadesTest, FadeOutOfABlackPaletteTakesOnePass) {
  fadeOutToStatus(g);
  EXPECT_EQ(platform.passes.size(), 1u);
}

}  // namespace
}  // namespace qm
