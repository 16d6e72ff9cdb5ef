/*
 * Draws every slot of the map tile sheet into one RGB buffer and encodes it as a PNG.
 * tileNumbersPng places each slot in a grid cell, where drawTile paints the enlarged tile and
 * drawNumber the slot number below it. The game's tile sheets must be loaded and its colour
 * registers set beforehand, as both are read here.
 */
#include "tile_numbers.h"

#include <string>

#include "files/atomic_writer.h"
#include "files/unicode_paths.h"
#include "files/png/png_writer.h"
#include "platform/panel_font.h"
#include "platform/platform.h"
#include "tmx_layout.h"

namespace qm::tools {

namespace {

// 18 columns of 40 pixels make the picture 720 wide.
constexpr int kWidth = kSheetColumns * kNumberedCellWidth;
constexpr int kHeight = kSheetRows * kNumberedCellHeight;

struct Picture {
  std::vector<uint8_t> rgb = std::vector<uint8_t>(static_cast<size_t>(kWidth * kHeight) * 3, 0x30);
  // Does no range check; the cell layout has to keep x and y inside the picture.
  void put(int x, int y, uint8_t r, uint8_t g, uint8_t b) {
    uint8_t* p = &rgb[(static_cast<size_t>(y) * kWidth + static_cast<size_t>(x)) * 3];
    p[0] = r;
    p[1] = g;
    p[2] = b;
  }
};

void drawTile(Picture& picture, const Game& g, int slot, int left, int top) {
  const auto& registers = g.run.platform->colourRegisters();
  // The pixels begin 4 bytes into a slot's block, one colour index each, row by row.
  const uint8_t* pixels = g.mapTiles.data() + static_cast<size_t>(slot) * kTileBlockBytes + 4;
  for (int y = 0; y < kTilePixels * kNumberedScale; ++y)
    for (int x = 0; x < kTilePixels * kNumberedScale; ++x) {
      const uint8_t index = pixels[(y / kNumberedScale) * kTilePixels + x / kNumberedScale];
      if (index == 0) {
        // Squares of 4 by 4 output pixels, counted from the tile's own corner, so each tile has
        // the same pattern.
        const uint8_t grey = ((x / 4 + y / 4) % 2) ? 0x99 : 0x66;
        picture.put(left + x, top + y, grey, grey, grey);
        continue;
      }
      const Rgb6& c = registers[index];
      picture.put(left + x, top + y, expandComponent(c.r), expandComponent(c.g), expandComponent(c.b));
    }
}

void drawNumber(Picture& picture, int number, int centre, int top) {
  const std::string text = std::to_string(number);
  // Each digit is followed by a one-pixel gap except the last, hence the -1; without it the number
  // would not be centred on its visible width.
  const int width = static_cast<int>(text.size()) * (kPanelGlyphWidth + 1) - 1;
  int left = centre - width / 2;
  for (char c : text) {
    const auto& glyph = panelGlyph(c);
    for (int y = 0; y < kPanelGlyphHeight; ++y)
      for (int x = 0; x < kPanelGlyphWidth; ++x)
        if (glyph[static_cast<size_t>(y)] & (0x10 >> x)) picture.put(left + x, top + y, 0xFF, 0xFF, 0xFF);
    left += kPanelGlyphWidth + 1;
  }
}

}  // namespace

std::vector<uint8_t> tileNumbersPng(const Game& g) {
  Picture picture;
  for (int slot = 0; slot < kSheetTiles; ++slot) {
    // Slot 19 is column 1, row 1: its cell starts at 40, 45, the 32-pixel tile at 44, 47, and the
    // number is centred on x 60 from y 81 down.
    const int left = (slot % kSheetColumns) * kNumberedCellWidth;
    const int top = (slot / kSheetColumns) * kNumberedCellHeight;
    const int tileLeft = left + (kNumberedCellWidth - kTilePixels * kNumberedScale) / 2;
    drawTile(picture, g, slot, tileLeft, top + kNumberedTileTop);
    drawNumber(picture, slot, left + kNumberedCellWidth / 2, top + kNumberedTextTop);
  }
  return encodePng(kWidth, kHeight, false, picture.rgb);
}

void writeTileNumbers(const Game& g, const std::filesystem::path& out) {
  // Encoded in full before the target is touched.
  const std::vector<uint8_t> png = tileNumbersPng(g);
  try {
    writeFileAtomically(out, png, SpecialTargets::WriteInto);
  } catch (const WriteError& e) {
    throw std::runtime_error(utf8Name(out) + ": cannot write the file (" + e.what() + ")");
  }
}

}  // namespace qm::tools
