/*
 * Loads the glyph names and cells, and draws text and outlines into the frame buffer. loadFont
 * fills glyphChars and glyphTable; drawText then looks up each byte of its text through a
 * GlyphIndex and hands the matching cells to drawGlyph, which uses the colours last set by
 * setTextColours. Cells are stored column by column while the screen runs row by row, which is why
 * the fast gradient path has to transpose them. An ink of -1 selects the gradient, and a
 * background of 0 or less leaves the pixels between the ink as they are.
 */
#include "gfx/font.h"

#include <array>
#include <cstring>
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

void loadFont(Game& g) {
  const std::vector<std::string> fields = readFontListFields(g.run.platform->files().readAll(kFontListName, kFontListLimit));
  // Bounded on both sides: a short list leaves the remaining names as they were.
  for (size_t k = 0; k < fields.size() && k < g.glyphChars.size(); ++k) g.glyphChars[k] = fields[k];

  // Loading the picture overwrites the frame buffer and basePalette, so anything wanted there must
  // be set afterwards.
  loadBmp(g, kFontPictureName, 0, 0);
  Screen& shown = g.run.platform->videoMemory();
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

namespace {

// The glyphs each character names, in table order: a name given to several
// glyphs draws them all, one over the other.
struct GlyphIndex {
  std::array<int16_t, 256> first;
  std::array<int16_t, kGlyphCount> next;
  explicit GlyphIndex(const GameState& g) {
    first.fill(-1);
    next.fill(-1);
    // Going backwards and inserting at the front leaves each chain in rising order. If glyphs 3
    // and 9 share a name, first gives 3, next[3] gives 9 and next[9] gives -1, the end.
    for (int glyph = kGlyphCount - 1; glyph >= 0; --glyph) {
      const std::string& name = g.glyphChars[static_cast<size_t>(glyph)];
      // Text is matched byte by byte, so empty and longer names cannot be reached and stay out of
      // the index.
      if (name.size() != 1) continue;
      const auto c = static_cast<uint8_t>(name[0]);
      next[static_cast<size_t>(glyph)] = first[c];
      first[c] = static_cast<int16_t>(glyph);
    }
  }
};

typedef int16_t CellColumn __attribute__((vector_size(16)));
typedef uint8_t Bytes8 __attribute__((vector_size(8)));
typedef uint8_t Bytes16 __attribute__((vector_size(16)));
typedef uint16_t Pairs8 __attribute__((vector_size(16)));
typedef uint32_t Quads4 __attribute__((vector_size(16)));

// Row r of the result holds, in byte c, 0xFF where cell (c, r) is ink. The
// cells are stored column by column, so the eight columns' masks are
// transposed: byte pairs, then pairs of pairs, then rows of eight.
std::array<uint64_t, 8> inkRows(const int16_t* cells) {
  std::array<Bytes8, 8> columns;
  for (int c = 0; c < 8; ++c) {
    CellColumn v;
    std::memcpy(&v, cells + c * 8, sizeof v);
    // The comparison sets a matching lane to all ones, and narrowing keeps that as 0xFF; other
    // lanes become 0.
    columns[static_cast<size_t>(c)] = __builtin_convertvector(v == kInkCell, Bytes8);
  }
  std::array<Pairs8, 4> pairs;
  // Lane r of pairs[k] now holds row r of columns 2k and 2k + 1.
  for (size_t k = 0; k < 4; ++k)
    pairs[k] = (Pairs8)__builtin_shufflevector(columns[2 * k], columns[2 * k + 1], 0, 8, 1, 9, 2, 10, 3, 11, 4, 12,
                                               5, 13, 6, 14, 7, 15);
  // Lane r holds four neighbouring columns of one row: rows 0 to 3 in the top vectors, rows 4 to 7
  // in the bottom ones.
  const Quads4 top03 = (Quads4)__builtin_shufflevector(pairs[0], pairs[1], 0, 8, 1, 9, 2, 10, 3, 11);
  const Quads4 top47 = (Quads4)__builtin_shufflevector(pairs[2], pairs[3], 0, 8, 1, 9, 2, 10, 3, 11);
  const Quads4 bottom03 = (Quads4)__builtin_shufflevector(pairs[0], pairs[1], 4, 12, 5, 13, 6, 14, 7, 15);
  const Quads4 bottom47 = (Quads4)__builtin_shufflevector(pairs[2], pairs[3], 4, 12, 5, 13, 6, 14, 7, 15);
  // Joins columns 0 to 3 with 4 to 7, two whole rows to a vector, so the copy below yields rows 0
  // to 7 in order.
  const std::array<Quads4, 4> rowPairs = {
      __builtin_shufflevector(top03, top47, 0, 4, 1, 5), __builtin_shufflevector(top03, top47, 2, 6, 3, 7),
      __builtin_shufflevector(bottom03, bottom47, 0, 4, 1, 5), __builtin_shufflevector(bottom03, bottom47, 2, 6, 3, 7)};
  std::array<uint64_t, 8> rows;
  std::memcpy(rows.data(), rowPairs.data(), sizeof rows);
  return rows;
}

uint64_t eightBytes(const std::array<uint8_t, 8>& bytes) {
  uint64_t v;
  std::memcpy(&v, bytes.data(), sizeof v);
  return v;
}

// A gradient glyph wholly on the screen: no shadow, so each row is one
// masked write of eight pixels.
void drawGradientGlyph(GameState& g, const int16_t* cells, uint8_t* origin) {
  std::array<uint8_t, 8> inkBytes;
  // Four gradient entries cover the cell, two columns each: columns 0 and 1 take entry 0, columns
  // 6 and 7 entry 3.
  for (size_t c = 0; c < 8; ++c) inkBytes[c] = static_cast<uint8_t>(g.textGradient[c / 2] & 0xFF);
  const uint64_t ink = eightBytes(inkBytes);
  const bool background = g.textBackground > 0;
  std::array<uint8_t, 8> backgroundBytes;
  backgroundBytes.fill(static_cast<uint8_t>(g.textBackground & 0xFF));
  const uint64_t paper = eightBytes(backgroundBytes);
  const std::array<uint64_t, 8> rows = inkRows(cells);
  for (size_t r = 0; r < 8; ++r) {
    uint8_t* at = origin + r * kScreenWidth;
    uint64_t under;
    std::memcpy(&under, at, sizeof under);
    // Ink bytes replace everything beneath them; the others take the background, or keep the pixel
    // already there when none is set.
    const uint64_t out = ((background ? paper : under) & ~rows[r]) | (ink & rows[r]);
    std::memcpy(at, &out, sizeof out);
  }
}

// One glyph cell, column by column: ink (with its shadow pixel, or from the
// gradient) or background.
void drawGlyph(GameState& g, const int16_t* cells, int64_t x0, int y0) {
  // A cell wholly on the screen, shadow included, needs no clipping per pixel.
  if (x0 >= 0 && x0 + 8 < kScreenWidth && y0 >= 0 && y0 + 8 < kScreenHeight) {
    // The shadow reaches one pixel right and down, so a cell at x0 = 311 still qualifies (319 <
    // 320), while 312 takes the clipped path.
    uint8_t* origin = g.frameBuffer.data() + static_cast<size_t>(y0) * kScreenWidth + static_cast<size_t>(x0);
    if (g.textInk == -1) {
      drawGradientGlyph(g, cells, origin);
      return;
    }
    for (int column = 0; column < 8; ++column)
      for (int row = 0; row < 8; ++row) {
        uint8_t* at = origin + row * kScreenWidth + column;
        if (cells[column * 8 + row] == kInkCell) {
          if (g.textInk == -1) {
            *at = static_cast<uint8_t>(g.textGradient[static_cast<size_t>(column / 2)] & 0xFF);
          } else {
            // The shadow falls on cell (column + 1, row + 1), which is visited later, so ink or a
            // set background there covers it. Changing the loop order must keep that.
            at[kScreenWidth + 1] = 0;
            *at = static_cast<uint8_t>(g.textInk & 0xFF);
          }
        } else if (g.textBackground > 0) {
          *at = static_cast<uint8_t>(g.textBackground & 0xFF);
        }
      }
    return;
  }
  for (int column = 0; column < 8; ++column)
    for (int row = 0; row < 8; ++row) {
      const int64_t px = x0 + column;
      const int py = y0 + row;
      // Drops the whole step, shadow included, when the cell's own pixel is off the screen.
      if (px < 0 || px > 319 || py < 0 || py > 199) continue;
      const auto sx = static_cast<int16_t>(px), sy = static_cast<int16_t>(py);
      if (cells[column * 8 + row] == kInkCell) {
        if (g.textInk == -1) {
          setPixel(g.frameBuffer, sx, sy, g.textGradient[static_cast<size_t>(column / 2)]);
        } else {
          // Needs no test of its own, since setPixel ignores a position past the right or bottom
          // edge.
          setPixel(g.frameBuffer, static_cast<int16_t>(sx + 1), static_cast<int16_t>(sy + 1), 0);
          setPixel(g.frameBuffer, sx, sy, g.textInk);
        }
      } else if (g.textBackground > 0) {
        setPixel(g.frameBuffer, sx, sy, g.textBackground);
      }
    }
}

}  // namespace

void drawText(GameState& g, std::string_view text, int16_t x, int16_t y) {
  // Built anew for each call, so changes to glyphChars take effect at once.
  const GlyphIndex glyphs(g);
  const int pitch = 8 + g.textSpacing;
  // With a spacing of 0 the character at index 3 starts 24 pixels right of x; a negative spacing
  // moves cells closer together.
  for (size_t p = 0; p < text.size(); ++p) {
    // Cell origins are kept wide: a long text runs off the screen, it never wraps back onto it.
    const int64_t x0 = static_cast<int64_t>(p) * pitch + x;
    // A byte without a glyph draws nothing but still takes up its cell's width.
    for (int glyph = glyphs.first[static_cast<uint8_t>(text[p])]; glyph >= 0;
         glyph = glyphs.next[static_cast<size_t>(glyph)])
      drawGlyph(g, &g.glyphTable[static_cast<size_t>(glyph * 64)], x0, y);
  }
}

void drawRectOutline(GameState& g, int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t colour) {
  auto pixel = [&](int x, int y) {
    if (x >= 0 && x < kScreenWidth && y >= 0 && y < kScreenHeight)
      setPixel(g.frameBuffer, static_cast<int16_t>(x), static_cast<int16_t>(y), colour);
  };
  // Both corners are inclusive. With x1 above x2 the horizontal edges vanish but the vertical ones
  // are still drawn; the int counter can pass an x2 of 32767 without overflow.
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
