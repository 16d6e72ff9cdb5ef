#include "world/sheet_conversion.h"

#include <array>
#include <string>
#include <utility>
#include <vector>

#include "gfx/bmp.h"
#include "gfx/frame_library.h"
#include "gfx/palette.h"
#include "platform/platform.h"
#include "world/image_save.h"
#include "world/sheet_checks.h"
#include "world/sheets.h"

namespace qm {

namespace {

// Shows the FrameBuffer; the windowed run presents it without game time passing.
void showFrame(Game& g) {
  copyFrame(g.frameBuffer, g.run.platform->videoMemory());
  g.run.platform->presentPalettePass();
}

}  // namespace

// The seven files are replaced together once all are made: a conversion
// that fails part way leaves the old set, never a mix of old and new.
void convertSheets(Game& g) {
  Screen& shown = g.run.platform->videoMemory();
  std::vector<std::pair<std::string, std::vector<uint8_t>>> files;

  // Both pictures are checked before anything is drawn or written.
  const std::vector<uint8_t> tilesBmp = g.run.platform->files().readAll("tiles\\tiles.bmp", kBmpFileLimit);
  refuseUnusableSheet(g, "tiles\\tiles.bmp", tilesBmp);
  const std::vector<uint8_t> statsBmp = g.run.platform->files().readAll("tiles\\stats.bmp", kBmpFileLimit);
  refuseUnusableSheet(g, "tiles\\stats.bmp", statsBmp);

  drawBmp(g, tilesBmp, "tiles\\tiles.bmp", 0, 0);
  showFrame(g);
  warnOfMovedColours(g, tilesBmp);
  applyPalette(g);
  g.run.platform->presentPalettePass();
  files.emplace_back("tiles\\tiles.pal", paletteFileBytes(g.basePalette));
  files.emplace_back("tiles\\tiles1.bsp", screenSaveFileBytes(shown));

  drawBmp(g, tilesBmp, "tiles\\tiles.bmp", 0, -200);
  showFrame(g);
  files.emplace_back("tiles\\tiles2.bsp", screenSaveFileBytes(shown));

  clearFrame(shown, 0);

  drawBmp(g, statsBmp, "tiles\\stats.bmp", 0, 0);
  showFrame(g);
  applyPalette(g);
  g.run.platform->presentPalettePass();
  files.emplace_back("tiles\\stats.bsp", screenSaveFileBytes(shown));

  drawBmp(g, statsBmp, "tiles\\stats.bmp", 0, -200);
  showFrame(g);
  std::array<uint8_t, kPortraitBlockBytes> portrait{};
  for (int i = 0; i < 3; ++i) {
    const auto x = static_cast<int16_t>(97 * i);
    getImage(shown, portrait, x, 0, static_cast<int16_t>(x + 95), 63);
    // Segment and offset mean nothing in a portrait file; they are written as 0.
    files.emplace_back("tiles\\Charhd0" + std::to_string(i + 1) + ".bsp", imageSaveFileBytes(0, 0, portrait));
  }

  files.emplace_back("tiles\\stats.pal", paletteFileBytes(g.basePalette));
  g.run.platform->files().writeTogether(files);
}

}  // namespace qm
