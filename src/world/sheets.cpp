#include "world/sheets.h"

#include <string>
#include <utility>
#include <vector>

#include "gfx/bmp.h"
#include "gfx/frame_library.h"
#include "gfx/palette.h"
#include "platform/platform.h"
#include "world/image_save.h"

namespace qm {

namespace {

std::span<uint8_t> tileSlot(std::span<uint8_t> table, int slot) {
  return table.subspan(static_cast<size_t>(slot) * kTileBlockBytes, kTileBlockBytes);
}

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

// Shows the FrameBuffer; the windowed run presents it without game time passing.
void showFrame(GameState& g) {
  copyFrame(g.frameBuffer, g.platform->videoMemory());
  g.platform->presentPalettePass();
}

}  // namespace

void loadTileSheets(GameState& g) {
  readImageSaveFile(g, "tiles\\tiles1.bsp", g.frameBuffer);
  for (int r = 0; r <= 9; ++r)
    for (int c = 0; c <= 17; ++c) cutCell(g, tileSlot(g.characterFrames, 72 + 18 * r + c), c, r);
  for (int k = 0; k < 4; ++k)
    g.textGradient[static_cast<size_t>(k)] = g.frameBuffer[static_cast<size_t>(289 + k + kScreenWidth * 170)];
  g.keyColour = readPixel(g.frameBuffer, 288, 169);

  readImageSaveFile(g, "tiles\\tiles2.bsp", g.frameBuffer);
  for (int r = 0; r <= 6; ++r)
    for (int c = 0; c <= 17; ++c) cutCell(g, tileSlot(g.mapTiles, 18 * r + c), c, r);
  for (int r = 7; r <= 10; ++r)
    for (int c = 0; c <= 17; ++c) cutCell(g, tileSlot(g.characterFrames, 18 * (r - 7) + c), c, r);

  readPaletteFile(g, "tiles\\tiles.pal", g.basePalette);
}

void loadPortraits(GameState& g) {
  const int slots = static_cast<int>(g.portraits.size() / kPortraitSlotBytes);
  for (int i = 0; i < g.partySize && i < slots; ++i) {
    std::span<uint8_t> slot(g.portraits.data() + static_cast<size_t>(i) * kPortraitSlotBytes, kPortraitSlotBytes);
    readImageSaveFile(g, "Tiles\\" + trimmedSpriteFile(g.actors[static_cast<size_t>(i)]), slot);
  }
}

// The seven files are replaced together once all are made: a conversion
// that fails part way leaves the old set, never a mix of old and new.
void convertSheets(GameState& g) {
  Screen& shown = g.platform->videoMemory();
  std::vector<std::pair<std::string, std::vector<uint8_t>>> files;

  loadBmp(g, "tiles\\tiles.bmp", 0, 0);
  showFrame(g);
  applyPalette(g);
  g.platform->presentPalettePass();
  files.emplace_back("tiles\\tiles.pal", paletteFileBytes(g.basePalette));
  files.emplace_back("tiles\\tiles1.bsp", screenSaveFileBytes(shown));

  loadBmp(g, "tiles\\tiles.bmp", 0, -200);
  showFrame(g);
  files.emplace_back("tiles\\tiles2.bsp", screenSaveFileBytes(shown));

  clearFrame(shown, 0);

  loadBmp(g, "tiles\\stats.bmp", 0, 0);
  showFrame(g);
  applyPalette(g);
  g.platform->presentPalettePass();
  files.emplace_back("tiles\\stats.bsp", screenSaveFileBytes(shown));

  loadBmp(g, "tiles\\stats.bmp", 0, -200);
  showFrame(g);
  std::array<uint8_t, kPortraitBlockBytes> portrait{};
  for (int i = 0; i < 3; ++i) {
    const auto x = static_cast<int16_t>(97 * i);
    getImage(shown, portrait, x, 0, static_cast<int16_t>(x + 95), 63);
    // Segment and offset mean nothing in a portrait file; they are written as 0.
    files.emplace_back("tiles\\Charhd0" + std::to_string(i + 1) + ".bsp", imageSaveFileBytes(0, 0, portrait));
  }

  files.emplace_back("tiles\\stats.pal", paletteFileBytes(g.basePalette));
  g.platform->files().writeTogether(files);
}

}  // namespace qm
