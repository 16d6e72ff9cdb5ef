#include "gfx/font.h"

#include <string>
#include <vector>

#include "gfx/bmp.h"
#include "gfx/font_list.h"
#include "gfx/frame_library.h"
#include "platform/platform.h"

namespace qm {

namespace {
constexpr int16_t kInkCell = 2;
}  // namespace

void loadFont(GameState& g) {
  const std::vector<std::string> fields = readFontListFields(g.platform->files().readAll("font\\type02.txt"));
  for (size_t k = 0; k < fields.size() && k < g.glyphChars.size(); ++k) g.glyphChars[k] = fields[k];

  loadBmp(g, "font\\type02.bmp", 0, 0);
  Screen& shown = g.platform->videoMemory();
  copyFrame(g.frameBuffer, shown);
  for (int glyph = 0; glyph < kGlyphCount; ++glyph)
    for (int column = 0; column < 8; ++column)
      for (int row = 0; row < 8; ++row)
        g.glyphTable[static_cast<size_t>(glyph * 64 + column * 8 + row)] =
            readPixel(shown, static_cast<int16_t>(glyphOriginX(glyph) + column),
                      static_cast<int16_t>(glyphOriginY(glyph) + row));
  clearFrame(shown, 0);
}

void setTextColours(GameState& g, int16_t ink, int16_t background, int16_t spacing) {
  g.textInk = ink;
  g.textBackground = background;
  g.textSpacing = spacing;
}

void drawText(GameState& g, std::string_view text, int16_t x, int16_t y) {
  const int pitch = 8 + g.textSpacing;
  for (size_t p = 0; p < text.size(); ++p) {
    const char c = text[p];
    // Cell origins are kept wide: a long text runs off the screen, it never wraps back onto it.
    const int64_t x0 = static_cast<int64_t>(p) * pitch + x;
    const int y0 = y;
    for (int glyph = 0; glyph < kGlyphCount; ++glyph) {
      const std::string& name = g.glyphChars[static_cast<size_t>(glyph)];
      if (name.size() != 1 || name[0] != c) continue;
      const int16_t* cells = &g.glyphTable[static_cast<size_t>(glyph * 64)];
      for (int column = 0; column < 8; ++column)
        for (int row = 0; row < 8; ++row) {
          const int64_t px = x0 + column;
          const int py = y0 + row;
          if (px < 0 || px > 319 || py < 0 || py > 199) continue;
          const auto sx = static_cast<int16_t>(px), sy = static_cast<int16_t>(py);
          if (cells[column * 8 + row] == kInkCell) {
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

void drawRectOutline(GameState& g, int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t colour) {
  auto pixel = [&](int x, int y) {
    if (x >= 0 && x < kScreenWidth && y >= 0 && y < kScreenHeight)
      setPixel(g.frameBuffer, static_cast<int16_t>(x), static_cast<int16_t>(y), colour);
  };
  for (int x = x1; x <= x2; ++x) {
    pixel(x, y1);
    pixel(x, y2);
  }
  for (int y = y1; y <= y2; ++y) {
    pixel(x1, y);
    pixel(x2, y);
  }
}

}  // namespace qm
