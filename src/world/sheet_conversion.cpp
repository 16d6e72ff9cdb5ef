#include "world/sheet_conversion.h"

#include <array>
#include <string>

#include "gfx/bmp.h"
#include "gfx/frame_library.h"
#include "gfx/palette.h"
#include "platform/platform.h"
#include "world/image_save.h"
#include "world/sheets.h"

namespace qm {

namespace {

// Shows the FrameBuffer; the windowed run presents it without game time passing.
void showFrame(GameState& g) {
  copyFrame(g.frameBuffer, g.platform->videoMemory());
  g.platform->presentPalettePass();
}

}  // namespace

void convertSheets(GameState& g) {
  Screen& shown = g.platform->videoMemory();

  loadBmp(g, "tiles\\tiles.bmp", 0, 0);
  showFrame(g);
  applyPalette(g);
  g.platform->presentPalettePass();
  writePaletteFile(g, "tiles\\tiles.pal", g.basePalette);
  writeScreenSaveFile(g, "tiles\\tiles1.bsp", shown);

  loadBmp(g, "tiles\\tiles.bmp", 0, -200);
  showFrame(g);
  writeScreenSaveFile(g, "tiles\\tiles2.bsp", shown);

  clearFrame(shown, 0);

  loadBmp(g, "tiles\\stats.bmp", 0, 0);
  showFrame(g);
  applyPalette(g);
  g.platform->presentPalettePass();
  writeScreenSaveFile(g, "tiles\\stats.bsp", shown);

  loadBmp(g, "tiles\\stats.bmp", 0, -200);
  showFrame(g);
  std::array<uint8_t, kPortraitBlockBytes> portrait{};
  for (int i = 0; i < 3; ++i) {
    const auto x = static_cast<int16_t>(97 * i);
    getImage(shown, portrait, x, 0, static_cast<int16_t>(x + 95), 63);
    // Segment and offset mean nothing in a portrait file; they are written as 0.
    writeImageSaveFile(g, "tiles\\Charhd0" + std::to_string(i + 1) + ".bsp", 0, 0, portrait);
  }

  writePaletteFile(g, "tiles\\stats.pal", g.basePalette);
}

}  // namespace qm
