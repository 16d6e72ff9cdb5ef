#include "app/title_screen.h"

#include <string>

#include "core/fatal_error.h"
#include "core/number_file.h"
#include "core/numbers.h"
#include "gfx/bmp.h"
#include "gfx/font.h"
#include "gfx/frame_library.h"
#include "gfx/palette.h"
#include "platform/platform.h"

namespace qm {

namespace {

int16_t readClockValue(NumberFile& file) {
  const int64_t v = file.require();
  if (v < INT16_MIN || v > INT16_MAX)
    throw FatalError(ErrorKind::IllegalFunctionCall, file.name(),
                     "value " + std::to_string(v) + " on line " + std::to_string(file.line()) +
                         " does not fit a 16-bit integer");
  return static_cast<int16_t>(v);
}

}  // namespace

void readClockFile(Game& g) {
  NumberFile file(g.run.platform->files().readAll(kClockFileName, kClockFileLimit), kClockFileName);
  g.minutesPerHour = readClockValue(file);
  g.hoursPerDay = readClockValue(file);
  if (g.hoursPerDay > static_cast<int16_t>(g.dayMinutes.size()))
    throw FatalError(ErrorKind::IllegalFunctionCall, kClockFileName,
                     "announces " + std::to_string(g.hoursPerDay) + " hours a day; at most " +
                         std::to_string(g.dayMinutes.size()) + " fit");
  for (int h = 0; h < g.hoursPerDay; ++h) g.dayMinutes[static_cast<size_t>(h)] = readClockValue(file);
}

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

  for (int i = 0; i < 12; ++i) g.walkFrames[static_cast<size_t>(i)].fill(static_cast<uint8_t>(i));
  for (Actor& a : g.actors) {
    a.clipFrame = -1;
    a.speed = 1;
  }
  for (FixedText<32>& line : g.textLines) line.fill(' ');
  readClockFile(g);
}

}  // namespace qm
