// drawText against pictures drawn by hand: one glyph on a screen of colour 9,
// wholly on the screen and cut at each of its edges, in the three colour modes.
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>

#include "gfx/font.h"

namespace qm {
namespace {

// Ink cells of the glyph, row by row ('#' ink, '.' not).
constexpr std::array<const char*, 8> kGlyph = {
    "#......#",  //
    ".#......",  //
    "..#.....",  //
    "........",  //
    "##......",  //
    "........",  //
    "......#.",  //
    ".......#",  //
};

// What the glyph leaves on the screen from its cell origin, 9 x 9 with the
// shadow's row and column: a digit or letter is a colour index (hex), '.' is
// left as it was; 0 is a shadow.
using Picture = std::array<const char*, 9>;

// Ink 15 with its shadow (0) one pixel down and right, no background.
constexpr Picture kInkWithShadow = {
    "f......f.",  //
    ".f......0",  //
    "..f......",  //
    "...0.....",  //
    "ff.......",  //
    ".00......",  //
    "......f..",  //
    ".......f.",  //
    "........0",  //
};
// The same over background 7: a shadow inside the cell is painted over by
// the background of a later column.
constexpr Picture kInkOverBackground = {
    "f777777f.",  //
    "7f7777770",  //
    "77f77777.",  //
    "77777777.",  //
    "ff777777.",  //
    "77777777.",  //
    "777777f7.",  //
    "7777777f.",  //
    "........0",  //
};
// Ink -1: columns 0-1, 2-3, 4-5 and 6-7 take gradient colours a, b, c, d;
// no shadow.
constexpr Picture kGradient = {
    "a......d.",  //
    ".a.......",  //
    "..b......",  //
    ".........",  //
    "aa.......",  //
    ".........",  //
    "......d..",  //
    ".......d.",  //
    ".........",  //
};

struct Place {
  const char* label;
  int x, y;
};
// Wholly inside (also with the shadow at the last column and row), and cut
// at each edge.
constexpr Place kPlaces[] = {{"inside", 100, 50},     {"shadowAtTheEdge", 311, 191}, {"cutRight", 315, 20},
                             {"cutBottom", 40, 195},  {"cutLeft", -3, 60},           {"cutTop", 200, -5},
                             {"cutCorner", 316, 196}, {"offTheScreen", 330, 10}};

struct Mode {
  const char* label;
  int16_t ink, background;
  const Picture& picture;
};
const Mode kModes[] = {{"ink", 15, -1, kInkWithShadow}, {"background", 15, 7, kInkOverBackground},
                       {"gradient", -1, 0, kGradient}};

bool onScreen(int x, int y) { return x >= 0 && x < 320 && y >= 0 && y < 200; }
int colourOf(char c) { return c >= 'a' ? c - 'a' + 10 : c - '0'; }

TEST(TextPictures, OneGlyphAnywhereInEveryColourMode) {
  auto g = std::make_unique<Game>();
  g->glyphChars[5] = "q";
  for (size_t row = 0; row < 8; ++row)
    for (size_t column = 0; column < 8; ++column)
      g->glyphTable[5 * 64 + column * 8 + row] = kGlyph[row][column] == '#' ? 2 : 1;
  g->textGradient = {10, 11, 12, 13};
  for (const Mode& mode : kModes)
    for (const Place& place : kPlaces) {
      SCOPED_TRACE(std::string(mode.label) + " " + place.label);
      g->frameBuffer.fill(9);
      setTextColours(*g, mode.ink, mode.background, 0);
      drawText(*g, "q", static_cast<int16_t>(place.x), static_cast<int16_t>(place.y));
      Screen want;
      want.fill(9);
      for (int row = 0; row < 9; ++row)
        for (int column = 0; column < 9; ++column) {
          const int x = place.x + column, y = place.y + row;
          const char pixel = mode.picture[static_cast<size_t>(row)][column];
          if (pixel == '.' || !onScreen(x, y)) continue;
          // A shadow comes with its ink pixel, up and to the left: no ink, no shadow.
          if (pixel == '0' && !onScreen(x - 1, y - 1)) continue;
          want[static_cast<size_t>(x + 320 * y)] = static_cast<uint8_t>(colourOf(pixel));
        }
      for (size_t i = 0; i < want.size(); ++i)
        ASSERT_EQ(int{g->frameBuffer[i]}, int{want[i]}) << "pixel " << i % 320 << ", " << i / 320;
    }
}

}  // namespace
}  // namespace qm
