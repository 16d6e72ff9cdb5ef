#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/title_screen.h"
#include "core/fatal_error.h"
#include "core/program_version.h"
#include "gfx/font.h"
#include "gfx/palette.h"
#include "support/minimal_game.h"
#include "support/temp_game.h"

namespace qm {
namespace {

class TitleScreenTest : public ::testing::Test {
 protected:
  test::HeadlessGame game;
  Game& g = game.g();

  void SetUp() override {
    test::writeMinimalGame(game.dir);
    loadFont(g);  // its picture stays in the FrameBuffer under the title
  }
  uint8_t at(int x, int y) const { return g.frameBuffer[static_cast<size_t>(x + 320 * y)]; }
  // The fixture's glyphs are ink squares from (1, 1) to (6, 6) of their cell.
  void expectGlyphAt(int cellX, int cellY, uint8_t ink) {
    EXPECT_EQ(at(cellX + 1, cellY + 1), ink) << cellX << "," << cellY;
    EXPECT_EQ(at(cellX + 7, cellY + 7), 0) << cellX << "," << cellY;  // shadow of the last ink pixel
  }
};

TEST_F(TitleScreenTest, DrawsNameVersionAndMemoryLinesUnderThePicture) {
  showTitleScreen(g);
  expectGlyphAt(0, 0, 255);            // "Q"
  expectGlyphAt(8 * 9, 0, 255);        // "h", the last letter of the name
  expectGlyphAt(260, 0, 255);          // "V"
  // The last character of "V." and the version.
  expectGlyphAt(260 + 8 * static_cast<int>(1 + programVersion().size()), 0, 255);
  expectGlyphAt(0, 180, 191);          // "Free memory: 0 bytes" (headless figures are 0)
  expectGlyphAt(8 * 13, 180, 191);     // its digit
  expectGlyphAt(8 * 17, 190, 191);     // "Free arrayspace: 0 bytes": the digit
  // The font picture is still there where nothing covers it; the blank between label and digit draws nothing.
  EXPECT_EQ(at(8 * 12 + 2, 182), 0);
  EXPECT_EQ(at(glyphOriginX(34) + 1, glyphOriginY(34) + 1), 2);  // a font glyph no text covers
}

TEST_F(TitleScreenTest, PictureFromRow39InItsOwnColoursIsShown) {
  showTitleScreen(g);
  // The fixture's title picture: 320 x 100, pixel i has colour i mod 64, grey table.
  EXPECT_EQ(at(0, 39), 0);
  EXPECT_EQ(at(5, 39), 5);
  EXPECT_EQ(at(0, 138), (99 * 320) % 64);
  EXPECT_EQ(g.basePalette[200], joinColour(50, 50, 50));
  EXPECT_EQ(game.platform->colourRegisters()[200].g, 50);
  EXPECT_EQ(game.platform->videoMemory(), g.frameBuffer);
  EXPECT_EQ(game.platform->clock().frames(), 1u);
}

TEST_F(TitleScreenTest, TallPictureCoversTheMemoryLines) {
  std::vector<uint8_t> tall(320 * 150, 9);
  game.dir.write("tiles\\title.bmp", test::makeBmp8(320, 150, tall));
  showTitleScreen(g);
  EXPECT_EQ(at(1, 181), 9);
  EXPECT_EQ(at(1, 191), 191);
}

TEST_F(TitleScreenTest, ResetsWalkFramesClipFramesSpeedsAndTextLines) {
  for (auto& row : g.walkFrames) row.fill(99);
  for (Actor& a : g.actors) a.clipFrame = a.speed = 7;
  for (auto& line : g.textLines) line.fill('x');
  showTitleScreen(g);
  for (int i = 0; i < 12; ++i)
    for (int c = 0; c < 16; ++c) ASSERT_EQ(g.walkFrames[static_cast<size_t>(i)][static_cast<size_t>(c)], i);
  for (const Actor& a : g.actors) {
    EXPECT_EQ(a.clipFrame, -1);
    EXPECT_EQ(a.speed, 1);
  }
  for (const auto& line : g.textLines) EXPECT_EQ(view(line), std::string(32, ' '));
  EXPECT_EQ(g.minutesPerHour, 60);
  EXPECT_EQ(g.hoursPerDay, 24);
  EXPECT_EQ(g.dayMinutes[12], 59);
  EXPECT_EQ(g.dayMinutes[0], -1);
}

TEST_F(TitleScreenTest, MissingTitlePictureEndsTheProgram) {
  std::filesystem::remove(game.dir.real("tiles\\title.bmp"));
  try {
    showTitleScreen(g);
    FAIL();
  } catch (const FatalError& e) {
    EXPECT_EQ(e.kind(), ErrorKind::FileNotFound);
  }
}

}  // namespace
}  // namespace qm
