/*
 * Fills the tile, character and portrait tables from image-save files. Both tile sheets pass
 * through frameBuffer in turn, so everything needed from one is taken before the next is read over
 * it; portraits go straight into their slots.
 */
#include "world/sheets.h"

#include <string>

#include "gfx/frame_library.h"
#include "gfx/palette.h"

namespace qm {

namespace {

std::span<uint8_t> tileSlot(std::span<uint8_t> table, int slot) {
  return table.subspan(static_cast<size_t>(slot) * kTileBlockBytes, kTileBlockBytes);
}

// Cells lie 17 pixels apart but are 16 wide, corners inclusive: column 17 covers x 289..304.
void cutCell(GameState& g, std::span<uint8_t> slot, int column, int row) {
  const auto x = static_cast<int16_t>(sheetCellX(column)), y = static_cast<int16_t>(sheetCellY(row));
  getImage(g.frameBuffer, slot, x, y, static_cast<int16_t>(x + 15), static_cast<int16_t>(y + 15));
}

// Portrait file names are 12 characters; a shorter name is padded with blanks or zero bytes.
std::string trimmedSpriteFile(const Actor& actor) {
  std::string name(view(actor.spriteFile));
  while (!name.empty() && (name.back() == ' ' || name.back() == '\0')) name.pop_back();
  return name;
}

}  // namespace

void loadTileSheets(Game& g) {
  cutTileSheets(g);
  readPaletteFile(g, kTilePaletteName, g.basePalette);
}

void cutTileSheets(Game& g) {
  readImageSaveFile(g, kTileSheetNames[0], g.frameBuffer);
  // Fills slots 72..251; slots 0..71 come from the second sheet.
  for (int r = 0; r <= 9; ++r)
    for (int c = 0; c <= 17; ++c) cutCell(g, tileSlot(g.characterFrames, 72 + 18 * r + c), c, r);
  // These four pixels and the key colour exist only in the first sheet, so they must be read
  // before the second replaces it.
  for (int k = 0; k < 4; ++k)
    g.textGradient[static_cast<size_t>(k)] = g.frameBuffer[static_cast<size_t>(289 + k + kScreenWidth * 170)];
  g.keyColour = readPixel(g.frameBuffer, 288, 169);

  readImageSaveFile(g, kTileSheetNames[1], g.frameBuffer);
  // Rows 0..6 give map tiles 0..125, the last being 18 * 6 + 17.
  for (int r = 0; r <= 6; ++r)
    for (int c = 0; c <= 17; ++c) cutCell(g, tileSlot(g.mapTiles, 18 * r + c), c, r);
  for (int r = 7; r <= 10; ++r)
    for (int c = 0; c <= 17; ++c) cutCell(g, tileSlot(g.characterFrames, 18 * (r - 7) + c), c, r);
}

std::string portraitFileName(const GameState& g, int member) {
  return "Tiles\\" + trimmedSpriteFile(g.actors[static_cast<size_t>(member)]);
}

void loadPortraits(Game& g) {
  const int slots = static_cast<int>(g.portraits.size() / kPortraitSlotBytes);
  // Stops at the table's end even if partySize is larger.
  for (int i = 0; i < g.partySize && i < slots; ++i) {
    std::span<uint8_t> slot(g.portraits.data() + static_cast<size_t>(i) * kPortraitSlotBytes, kPortraitSlotBytes);
    readImageSaveFile(g, portraitFileName(g, i), slot);
  }
}

}  // namespace qm
