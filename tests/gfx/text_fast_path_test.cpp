// drawText against the literal drawing, byte for byte: random glyph cells,
// names shared by several glyphs, every colour mode, spacings and places on,
// across and off every screen edge.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "gfx/font.h"
#include "oracles/literal_text.h"

namespace qm {
namespace {

// Both states start equal and are never reset, so each text is drawn over the results of the
// earlier ones and the random background stays shared.
TEST(TextFastPath, DrawsExactlyAsTheLiteralDrawing) {
  auto fast = std::make_unique<GameState>();
  auto literal = std::make_unique<GameState>();
  std::mt19937 rng(11);
  // These are 44 characters, matching the bound on pick below: 0 to 43 choose a name, 44 to 46
  // give an empty one and 47 to 49 a longer one.
  const std::string names = "abcdefghijklmnopqrstuvwxyz0123456789 ,.()-!?";
  for (int glyph = 0; glyph < kGlyphCount; ++glyph) {
    // Some glyphs share a name, some have none or a longer one.
    const int pick = static_cast<int>(rng() % 50);
    fast->glyphChars[static_cast<size_t>(glyph)] =
        pick < 44 ? std::string(1, names[static_cast<size_t>(pick)]) : pick < 47 ? "" : "ab";
    for (int cell = 0; cell < 64; ++cell)
      fast->glyphTable[static_cast<size_t>(glyph * 64 + cell)] = static_cast<int16_t>(rng() % 4);
  }
  fast->textGradient = {201, 202, 203, 204};
  for (size_t i = 0; i < fast->frameBuffer.size(); ++i) fast->frameBuffer[i] = static_cast<uint8_t>(rng());
  literal->glyphChars = fast->glyphChars;
  literal->glyphTable = fast->glyphTable;
  literal->textGradient = fast->textGradient;
  literal->frameBuffer = fast->frameBuffer;

  // At (312, 192) one cell fits exactly into the corner, while (313, 190) loses a column. From x =
  // -100 the first cells are wholly off the screen and later ones can come into view.
  const int16_t places[][2] = {{0, 0},    {-5, -3},  {150, 96}, {312, 192}, {313, 190}, {-12, 100},
                               {300, -7}, {318, 199}, {40, 196}, {-100, 50}, {319, 0},   {20, 250}};
  // -1 is the gradient; 300 does not fit in a byte and is drawn as 300 - 256 = 44.
  const int16_t inks[] = {-1, 15, 0, 300};
  // -1 and 0 both leave cells without ink alone, and 256 + 9 paints colour 9.
  const int16_t backgrounds[] = {-1, 0, 7, 256 + 9};
  int drawn = 0;
  for (const auto& place : places)
    for (int16_t ink : inks)
      for (int16_t background : backgrounds)
        for (int16_t spacing : {int16_t{0}, int16_t{2}, int16_t{-3}}) {
          std::string text;
          const size_t length = 1 + rng() % 30;
          for (size_t i = 0; i < length; ++i) text += names[rng() % names.size()];
          // Spacing -3 makes the pitch 5, so neighbouring cells overlap and the order of drawing
          // shows.
          setTextColours(*fast, ink, background, spacing);
          setTextColours(*literal, ink, background, spacing);
          drawText(*fast, text, place[0], place[1]);
          oracle::drawTextLiteral(*literal, text, place[0], place[1]);
          ASSERT_TRUE(fast->frameBuffer == literal->frameBuffer)
              << "\"" << text << "\" at " << place[0] << "," << place[1] << " ink " << ink << " background "
              << background << " spacing " << spacing;
          ++drawn;
        }
  // Proves the loops ran in full: 576 texts.
  EXPECT_EQ(drawn, 12 * 4 * 4 * 3);
}

}  // namespace
}  // namespace qm
