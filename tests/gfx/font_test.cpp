/*
 * Checks text drawing, rectangle outlines and font loading by looking at single pixels and by
 * counting the pixels of one colour. The drawing tests put glyphs straight into the game's tables,
 * set the colours and spacing, which stay in the game state until set again, then draw into
 * g.frameBuffer. The loading tests write a small game folder first and read the tables that
 * loadFont fills. Counting over the whole buffer also catches stray pixels that a check of chosen
 * places would miss.
 */
#include "gfx/font.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/fatal_error.h"
#include "support/minimal_game.h"
#include "support/temp_game.h"

namespace qm {
namespace {

class TextTest : public ::testing::Test {
 protected:
  test::HeadlessGame game;
  Game& g = game.g();

  // Glyph `index` for character c; `ink` lists (column, row) ink cells, or all when empty.
  void glyph(int index, char c, const std::vector<std::pair<int, int>>& ink = {}) {
    g.glyphChars[static_cast<size_t>(index)] = std::string(1, c);
    // Cells are stored column by column, so (column 3, row 1) of glyph 2 is at 2 * 64 + 3 * 8 + 1
    // = 153. The value 2 is ink; the other cells get 1 here.
    for (int cell = 0; cell < 64; ++cell) g.glyphTable[static_cast<size_t>(index * 64 + cell)] = ink.empty() ? 2 : 1;
    for (auto [col, row] : ink) g.glyphTable[static_cast<size_t>(index * 64 + col * 8 + row)] = 2;
  }
  uint8_t at(int x, int y) const { return g.frameBuffer[static_cast<size_t>(x + 320 * y)]; }
  int inked(uint8_t colour) const {
    int n = 0;
    for (uint8_t b : g.frameBuffer) n += b == colour;
    return n;
  }
};

TEST_F(TextTest, CellPitchIsEightPlusSpacing) {
  glyph(0, 'A');
  for (int spacing : {0, 2}) {
    g.frameBuffer.fill(0);
    setTextColours(g, 7, 0, static_cast<int16_t>(spacing));
    drawText(g, "xxA", 10, 20);  // x has no glyph: only the third cell is drawn
    // Characters without a glyph still advance: 10 + 2 * 8 = 26 without spacing, 10 + 2 * 10 = 30
    // with spacing 2.
    const int left = spacing == 0 ? 26 : 30;
    EXPECT_EQ(at(left, 20), 7);
    EXPECT_EQ(at(left + 7, 27), 7);
    EXPECT_EQ(at(left - 1, 20), 0);
    EXPECT_EQ(at(left + 8, 28), 0);  // the shadow of the last ink pixel
    EXPECT_EQ(inked(7), 64);
  }
}

TEST_F(TextTest, CharacterWithoutGlyphLeavesItsCellEvenWithABackground) {
  glyph(0, 'A', {{0, 0}});
  g.frameBuffer.fill(9);
  setTextColours(g, 7, 5, 0);
  drawText(g, " A", 0, 0);
  for (int x = 0; x < 8; ++x)
    for (int y = 0; y < 8; ++y) EXPECT_EQ(at(x, y), 9);
  EXPECT_EQ(at(8, 0), 7);
  EXPECT_EQ(at(9, 1), 5);  // the shadow there is painted over by the later background
}

TEST_F(TextTest, TextAtTheRightEdgeDrawsFiveColumnsOfItsFirstGlyph) {
  glyph(0, 'A');
  setTextColours(g, 7, 0, 0);
  drawText(g, "AAAA", 315, 0);
  // Columns 315 to 319 are the five that fit, each 8 rows high. The second character would start
  // at 323, so it adds nothing.
  EXPECT_EQ(inked(7), 5 * 8);
  EXPECT_EQ(at(319, 7), 7);
}

TEST_F(TextTest, ShadowOffTheScreenIsDroppedAndTheInkDrawn) {
  glyph(0, 'A', {{0, 0}});
  setTextColours(g, 7, 0, 0);
  g.frameBuffer.fill(4);
  drawText(g, "A", 319, 199);
  EXPECT_EQ(at(319, 199), 7);
  EXPECT_EQ(inked(7), 1);
  // 64000 pixels less the one ink pixel: the shadow at (320, 200) must not wrap round to another
  // place in the buffer.
  EXPECT_EQ(inked(4), 63999);
}

TEST_F(TextTest, GradientInkPaintsFourBandsAndNoShadow) {
  glyph(0, 'A');
  g.textGradient = {11, 12, 13, 14};
  g.frameBuffer.fill(9);
  // Ink -1 selects the gradient: each of its four colours covers two columns, so columns 0 and 1
  // are 11 and columns 6 and 7 are 14.
  setTextColours(g, -1, 0, 0);
  drawText(g, "A", 0, 0);
  for (int x = 0; x < 8; ++x)
    for (int y = 0; y < 8; ++y) EXPECT_EQ(at(x, y), 11 + x / 2) << x << "," << y;
  EXPECT_EQ(at(8, 8), 9);
}

TEST_F(TextTest, BackgroundZeroLeavesPixelsAndFivePaintsNonInkCells) {
  glyph(0, 'A', {{3, 3}});
  g.frameBuffer.fill(9);
  setTextColours(g, 7, 0, 0);
  drawText(g, "A", 0, 0);
  EXPECT_EQ(at(3, 3), 7);
  EXPECT_EQ(at(4, 4), 0);  // shadow
  // 64000 less one ink pixel and one shadow pixel; with background 0 the other 62 cells of the
  // glyph stay 9.
  EXPECT_EQ(inked(9), 63998);

  g.frameBuffer.fill(9);
  setTextColours(g, 7, 5, 0);
  drawText(g, "A", 0, 0);
  EXPECT_EQ(at(3, 3), 7);
  EXPECT_EQ(at(4, 4), 5);  // the shadow cell is background, visited later
  // All 64 cells but the ink one. The shadow falls inside the cell, so nothing outside it changes.
  EXPECT_EQ(inked(5), 63);
}

TEST_F(TextTest, ShadowsCrossIntoTheNextCellUntilItDraws) {
  glyph(0, 'A', {{7, 0}, {0, 7}});
  glyph(1, 'B', {{7, 7}});
  setTextColours(g, 7, 0, 0);
  g.frameBuffer.fill(9);
  drawText(g, "A-", 0, 0);
  EXPECT_EQ(at(8, 1), 0);  // into the first column of the next cell, which draws nothing
  EXPECT_EQ(at(1, 8), 0);  // one pixel below the cell
  g.frameBuffer.fill(9);
  setTextColours(g, 7, 5, 0);
  drawText(g, "AB", 0, 0);
  EXPECT_EQ(at(8, 1), 5);  // covered by the next character's background
  // This shadow lies in row 8, below both cells, so no later background reaches it. The one at
  // (16, 8) comes from B's ink at (15, 7), beyond the last cell drawn.
  EXPECT_EQ(at(1, 8), 0);
  EXPECT_EQ(at(16, 8), 0);
}

// Every matching glyph is drawn, not just the first, so a duplicate entry paints over the earlier
// one in table order.
TEST_F(TextTest, TwoGlyphsOfTheSameCharacterDrawTheHigherIndexLast) {
  glyph(0, 'A', {{0, 0}});
  glyph(5, 'A', {{1, 0}});
  setTextColours(g, 7, 5, 0);
  drawText(g, "A", 0, 0);
  EXPECT_EQ(at(0, 0), 5);  // glyph 5's background over glyph 0's ink
  EXPECT_EQ(at(1, 0), 7);
}

TEST_F(TextTest, MultiCharacterAndEmptyEntriesNeverMatch) {
  g.glyphChars[0] = "AB";
  g.glyphChars[1] = "";
  for (int cell = 0; cell < 128; ++cell) g.glyphTable[static_cast<size_t>(cell)] = 2;
  setTextColours(g, 7, 0, 0);
  // The explicit length keeps the zero byte in the text; a plain literal would stop before it. It
  // must not match the empty entry, and A and B must not match the two-character one.
  drawText(g, std::string("AB\0", 3), 0, 0);
  EXPECT_EQ(inked(7), 0);
}

TEST_F(TextTest, RectOutlineCornersAndReversedEdges) {
  drawRectOutline(g, 5, 5, 5, 5, 3);
  EXPECT_EQ(at(5, 5), 3);
  EXPECT_EQ(inked(3), 1);
  g.frameBuffer.fill(0);
  drawRectOutline(g, 10, 0, 20, 3, 261);
  // Columns 10 to 20 make 11 pixels in each of rows 0 and 3, and rows 1 and 2 add two side pixels
  // each: 26 in all. Colour 261 is cut to its low byte, 5.
  EXPECT_EQ(inked(5), 2 * 11 + 2 * 2);
  EXPECT_EQ(at(10, 0), 5);
  EXPECT_EQ(at(20, 3), 5);
  g.frameBuffer.fill(0);
  drawRectOutline(g, 20, 0, 10, 3, 6);  // x1 > x2: only the left and right edges
  // Two vertical edges of four rows each, 0 to 3; the horizontal edges are empty when their ends
  // are reversed.
  EXPECT_EQ(inked(6), 8);
  EXPECT_EQ(at(20, 2), 6);
  EXPECT_EQ(at(10, 2), 6);
  g.frameBuffer.fill(0);
  drawRectOutline(g, -5, -5, 400, 250, 8);  // off-screen edges are dropped
  EXPECT_EQ(inked(8), 0);
}

class LoadFontTest : public TextTest {
 protected:
  // Runs before each test body, so a test can replace or remove one of the files before it calls
  // loadFont.
  void SetUp() override { test::writeMinimalGame(game.dir); }
};

TEST_F(LoadFontTest, ReadsCharactersAndGlyphCellsFromTheShownPicture) {
  loadFont(g);
  EXPECT_EQ(g.glyphChars[0], "0");
  EXPECT_EQ(g.glyphChars[10], "(");
  EXPECT_EQ(g.glyphChars[34], "t");
  EXPECT_EQ(g.glyphChars[35], "");
  // The fixture's glyphs are squares of ink inset by one pixel.
  for (int glyph : {0, 24, 25, 34}) {
    // As the cells go column by column, the four checks below read (0, 0), (1, 1), (6, 1) and (7,
    // 1) as column and row: border, ink, ink, border.
    const int base = glyph * 64;
    EXPECT_EQ(g.glyphTable[static_cast<size_t>(base + 0 * 8 + 0)], 0) << glyph;
    EXPECT_EQ(g.glyphTable[static_cast<size_t>(base + 1 * 8 + 1)], 2) << glyph;
    EXPECT_EQ(g.glyphTable[static_cast<size_t>(base + 6 * 8 + 1)], 2) << glyph;
    EXPECT_EQ(g.glyphTable[static_cast<size_t>(base + 7 * 8 + 1)], 0) << glyph;
  }
  EXPECT_EQ(g.glyphTable[static_cast<size_t>(40 * 64 + 9)], 0);  // glyph without a picture square drawn
  // The picture stays in the FrameBuffer; the screen is cleared.
  EXPECT_EQ(g.frameBuffer[static_cast<size_t>(glyphOriginX(25) + 1 + 320 * (glyphOriginY(25) + 1))], 2);
  for (uint8_t b : game.platform->videoMemory()) ASSERT_EQ(b, 0);
}

// Each block is 5 by 5 squares at a pitch of 10 pixels, and blocks are 50 apart. Glyph 74 is the
// last of the third block: x = 1 + 2 * 50 + 4 * 10 = 141, y = 1 + 4 * 10 = 41.
TEST_F(LoadFontTest, GlyphSquaresFollowTheThreeBlockGrid) {
  EXPECT_EQ(glyphOriginX(0), 1);
  EXPECT_EQ(glyphOriginY(0), 1);
  EXPECT_EQ(glyphOriginX(7), 21);
  EXPECT_EQ(glyphOriginY(7), 11);
  EXPECT_EQ(glyphOriginX(25), 51);
  EXPECT_EQ(glyphOriginX(74), 141);
  EXPECT_EQ(glyphOriginY(74), 41);
}

TEST_F(LoadFontTest, FieldsPastTheSeventyFifthAreIgnored) {
  std::string list;
  for (int k = 0; k < 80; ++k) list += "f" + std::to_string(k) + "\r\n";
  game.dir.write("font\\type02.txt", list);
  loadFont(g);
  EXPECT_EQ(g.glyphChars[0], "f0");
  EXPECT_EQ(g.glyphChars[74], "f74");
}

TEST_F(LoadFontTest, MissingListIsFileNotFound) {
  std::filesystem::remove(game.dir.real("font\\type02.txt"));
  try {
    loadFont(g);
    FAIL();
  } catch (const FatalError& e) {
    EXPECT_EQ(e.kind(), ErrorKind::FileNotFound);
  }
}

}  // namespace
}  // namespace qm
