#include "screens/text_box.h"

#include <gtest/gtest.h>

#include <string>

#include "gfx/font.h"
#include "support/minimal_game.h"

namespace qm {
namespace {

struct TextBoxTest : ::testing::Test {
  test::HeadlessGame game;
  Game& g = game.g();

  TextBoxTest() {
    for (auto& line : g.textLines) line = fixedText<32>("");
    // Tiles 108..112 solid in their own slot number.
    for (int slot = 108; slot <= 112; ++slot) {
      uint8_t* block = g.mapTiles.data() + slot * kTileBlockBytes;
      block[0] = 128;
      block[2] = 16;
      std::fill(block + 4, block + kTileBlockBytes, static_cast<uint8_t>(slot));
    }
  }
  void setLines(int count) {
    for (int i = 0; i < count; ++i) g.textLines[static_cast<size_t>(i)] = fixedText<32>("line " + std::to_string(i));
  }
  int pixel(int x, int y) const { return g.frameBuffer[static_cast<size_t>(x + 320 * y)]; }
};

TEST_F(TextBoxTest, BackgroundThenFrameOverIt) {
  g.frameBuffer.fill(77);
  // A transparent pixel in the side edge shows what lies below.
  g.mapTiles[111 * kTileBlockBytes + 4] = 0;
  drawTextBox(g);
  EXPECT_EQ(pixel(15, 139), 108);
  EXPECT_EQ(pixel(23, 139), 109);
  EXPECT_EQ(pixel(290, 140), 109);  // the top edge is drawn after the right corner
  EXPECT_EQ(pixel(300, 140), 110);
  EXPECT_EQ(pixel(30, 150), 109);  // the top edge covers the first background row
  EXPECT_EQ(pixel(40, 160), 112);
  EXPECT_EQ(pixel(286, 199), 112);  // the last background row is cut by the screen
  EXPECT_EQ(pixel(294, 170), 111);  // the right edge lies over the last background column
  EXPECT_EQ(pixel(25, 160), 111);
  EXPECT_EQ(pixel(300, 199), 111);
  EXPECT_EQ(pixel(15, 155), 77);  // colour 0 is transparent
  EXPECT_EQ(pixel(14, 160), 77);
  EXPECT_EQ(pixel(303, 160), 77);
  EXPECT_EQ(pixel(100, 138), 77);
}

TEST_F(TextBoxTest, AtEndWhenTheSixthLineInViewIsBlank) {
  struct Case {
    int lines;
    int16_t scroll;
    int16_t atEnd;
  };
  const Case cases[] = {{3, 0, 1},    {5, 0, 1},    {6, 0, 0},    {6, 8, 0},   {6, 9, 1},
                        {10, 44, 0},  {10, 45, 1},  {24, 170, 0}, {24, 171, 1}, {24, 500, 1}};
  for (const Case& c : cases) {
    for (auto& line : g.textLines) line = fixedText<32>("");
    setLines(c.lines);
    g.textScroll = c.scroll;
    drawTextBox(g);
    EXPECT_EQ(g.textAtEnd, c.atEnd) << c.lines << " lines at " << c.scroll;
  }
}

TEST_F(TextBoxTest, AnEmptyLineInTheMiddleActsAsAnEnd) {
  setLines(10);
  g.textLines[7] = fixedText<32>("");
  g.textScroll = 17;
  drawTextBox(g);
  EXPECT_EQ(g.textAtEnd, 0);
  g.textScroll = 18;
  drawTextBox(g);
  EXPECT_EQ(g.textAtEnd, 1);
}

TEST_F(TextBoxTest, TextInGradientInkUnderTheFrame) {
  test::writeMinimalGame(game.dir);
  loadFont(g);
  g.textGradient = {201, 202, 203, 204};
  // Like real art, the top edge is a border line over transparent rows.
  std::fill(g.mapTiles.begin() + 109 * kTileBlockBytes + 4 + 16 * 8, g.mapTiles.begin() + 110 * kTileBlockBytes, 0);
  g.textLines[0] = fixedText<32>("p");
  g.textLines[1] = fixedText<32>("pp");
  g.frameBuffer.fill(0);
  drawTextBox(g);
  // Ink cells are drawn column by column in the four gradient colours.
  EXPECT_EQ(pixel(31 + 1, 151 + 1), 201);
  EXPECT_EQ(pixel(31 + 2, 151 + 1), 202);
  EXPECT_EQ(pixel(31 + 6, 151 + 6), 204);
  EXPECT_EQ(pixel(31, 151), 112);  // no background painted behind the text
  EXPECT_EQ(pixel(39 + 1, 160 + 1), 201);
  // Scrolled by nine pixels line 0 stands at y 142, under the top edge.
  g.textScroll = 9;
  drawTextBox(g);
  EXPECT_EQ(pixel(31 + 1, 142 + 1), 109);
  EXPECT_EQ(pixel(31 + 1, 151 + 1), 201);  // line 1 moved up into line 0's place
  EXPECT_EQ(pixel(39 + 1, 151 + 1), 201);
}

}  // namespace
}  // namespace qm
