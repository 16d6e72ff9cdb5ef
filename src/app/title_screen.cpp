/*
 * Composes the whole picture before copying it to video memory, with the palette applied just
 * ahead of the copy. The tables are reset and the clock file read only once the title is up.
 */
#include "app/title_screen.h"

#include <string>

#include "app/clock_file.h"
#include "core/numbers.h"
#include "gfx/bmp.h"
#include "gfx/font.h"
#include "gfx/frame_library.h"
#include "gfx/palette.h"
#include "platform/platform.h"

namespace qm {

void showTitleScreen(Game& g) {
  setTextColours(g, 255, -1, 0);
  drawText(g, "Quillmarsh", 0, 0);
  drawText(g, "V." + g.versionText, 260, 0);
  setTextColours(g, 191, -1, 0);
  const MemoryFigures memory = g.run.platform->memoryFigures();
  drawText(g, "Free memory:" + numberText(memory.freeMemory) + " bytes", 0, 180);
  drawText(g, "Free arrayspace:" + numberText(memory.freeArraySpace) + " bytes", 0, 190);
  loadBmp(g, "tiles\\title.bmp", 0, 39);
  applyPalette(g);
  copyFrame(g.frameBuffer, g.run.platform->videoMemory());
  waitForVerticalRetrace(g);

  // Fills each of the first twelve frames with its own index: every byte of frame 3 is 3.
  for (int i = 0; i < 12; ++i) g.walkFrames[static_cast<size_t>(i)].fill(static_cast<uint8_t>(i));
  for (Actor& a : g.actors) {
    a.clipFrame = -1;
    a.speed = 1;
  }
  for (FixedText<32>& line : g.textLines) line.fill(' ');
  readClockFile(g);
}

}  // namespace qm
