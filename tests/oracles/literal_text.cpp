/*
 * Draws text straight from the glyph table, trying each glyph for each character without any
 * lookup.
 */
#include "oracles/literal_text.h"

#include <string>

#include "gfx/font.h"
#include "gfx/frame_library.h"

namespace qm::oracle {

void drawTextLiteral(GameState& g, std::string_view text, int16_t x, int16_t y) {
  for (size_t p = 0; p < text.size(); ++p) {
    // In 64 bits, a long text cannot wrap back onto the screen. With spacing 0, character 3 starts
    // at x + 24.
    const int64_t x0 = static_cast<int64_t>(p) * (8 + g.textSpacing) + x;
    for (int glyph = 0; glyph < kGlyphCount; ++glyph) {
      if (g.glyphChars[static_cast<size_t>(glyph)] != std::string(1, text[p])) continue;
      // Each cell in turn, column by column: its pixel, and for plain ink the shadow first.
      for (int cell = 0; cell < 64; ++cell) {
        const int column = cell / 8, row = cell % 8;
        const int64_t px = x0 + column;
        const int py = y + row;
        // The shadow is skipped along with its cell, even where it alone would land on the screen.
        if (px < 0 || px > 319 || py < 0 || py > 199) continue;
        const bool ink = g.glyphTable[static_cast<size_t>(glyph * 64 + cell)] == 2;
        if (ink && g.textInk != -1) setPixel(g.frameBuffer, static_cast<int16_t>(px + 1), static_cast<int16_t>(py + 1), 0);
        // Two neighbouring columns share a gradient colour: column 5 takes entry 2.
        const int16_t colour = !ink ? g.textBackground
                               : g.textInk == -1 ? g.textGradient[static_cast<size_t>(column / 2)]
                                                 : g.textInk;
        if (ink || g.textBackground > 0) setPixel(g.frameBuffer, static_cast<int16_t>(px), static_cast<int16_t>(py), colour);
      }
    }
  }
}

}  // namespace qm::oracle
