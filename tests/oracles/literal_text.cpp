#include "oracles/literal_text.h"

#include "gfx/font.h"
#include "gfx/frame_library.h"

namespace qm::oracle {

void drawTextLiteral(GameState& g, std::string_view text, int16_t x, int16_t y) {
  const int pitch = 8 + g.textSpacing;
  for (size_t p = 0; p < text.size(); ++p) {
    const char c = text[p];
    const int64_t x0 = static_cast<int64_t>(p) * pitch + x;
    for (int glyph = 0; glyph < kGlyphCount; ++glyph) {
      const std::string& name = g.glyphChars[static_cast<size_t>(glyph)];
      if (name.size() != 1 || name[0] != c) continue;
      for (int column = 0; column < 8; ++column)
        for (int row = 0; row < 8; ++row) {
          const int64_t px = x0 + column;
          const int py = y + row;
          if (px < 0 || px > 319 || py < 0 || py > 199) continue;
          const auto sx = static_cast<int16_t>(px), sy = static_cast<int16_t>(py);
          if (g.glyphTable[static_cast<size_t>(glyph * 64 + column * 8 + row)] == 2) {
            if (g.textInk == -1) {
              setPixel(g.frameBuffer, sx, sy, g.textGradient[static_cast<size_t>(column / 2)]);
            } else {
              setPixel(g.frameBuffer, static_cast<int16_t>(sx + 1), static_cast<int16_t>(sy + 1), 0);
              setPixel(g.frameBuffer, sx, sy, g.textInk);
            }
          } else if (g.textBackground > 0) {
            setPixel(g.frameBuffer, sx, sy, g.textBackground);
          }
        }
    }
  }
}

}  // namespace qm::oracle
