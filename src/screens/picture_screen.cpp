#include "screens/picture_screen.h"

#include <string>

#include "gfx/bmp.h"
#include "gfx/frame_library.h"
#include "gfx/palette.h"
#include "input/keyboard.h"
#include "platform/platform.h"

namespace qm {

void displayImage(Game& g, std::string_view name) {
  // Shown again and again during play: read through the checked files.
  const std::string file = "tiles\\" + std::string(name) + ".bmp";
  drawBmp(g, *g.run.platform->checkedFiles().read(file, kBmpFileLimit), file, 0, 0);
  applyPalette(g);
  copyFrame(g.frameBuffer, g.run.platform->videoMemory());
  waitForVerticalRetrace(g);
  auto anyKeyDown = [&g] {
    for (int k = 0; k < 100; ++k)
      if (g.keyDown[static_cast<size_t>(k)] == 1) return true;
    return false;
  };
  while (anyKeyDown()) pollKeyStates(g);   // the key that led here is let go first
  while (!anyKeyDown()) pollKeyStates(g);
  readPaletteFile(g, "tiles\\tiles.pal", g.basePalette);
  applyPalette(g);
}

}  // namespace qm
