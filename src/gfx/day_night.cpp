/*
 * Advances a game clock by one tick per call and switches the colour registers between basePalette
 * and a dimmed copy of it. dayNightState remembers which of the two was shown last, so the
 * registers are written on a change alone. basePalette itself stays undimmed.
 */
#include "gfx/day_night.h"

#include <algorithm>

#include "core/numbers.h"
#include "gfx/palette.h"
#include "platform/platform.h"

namespace qm {

namespace {

void showNightPalette(Game& g) {
  for (int i = 0; i < 256; ++i) {
    const NightColour c = nightColour(g.basePalette[static_cast<size_t>(i)]);
    g.run.platform->setColourRegister(i, c.red, c.green, c.blue);
  }
}

}  // namespace

NightColour nightColour(int32_t entry) {
  const Components c = splitColour(entry);
  return {std::max(0, c.red - 10), std::max(0, c.green - 15), std::max(0, c.blue - 15)};
}

void updateDayNight(Game& g) {
  g.tickCounter = wrap16(g.tickCounter + 1);
  // Each carry is settled before the next field is tested, so one tick can roll minute and hour
  // together.
  if (g.tickCounter == 360) {
    g.tickCounter = 0;
    g.clockMinute = wrap16(g.clockMinute + 1);
  }
  if (g.clockMinute == g.minutesPerHour) {
    g.clockMinute = 0;
    g.clockHour = wrap16(g.clockHour + 1);
  }
  // Clock settings outside 1..100 hours would run the hour off the table: wrap it there too.
  const int hours = static_cast<int>(g.dayMinutes.size());
  if (g.clockHour == g.hoursPerDay || g.clockHour < 0 || g.clockHour >= hours) g.clockHour = 0;

  // The hour's entry is its last light minute: with 30, minutes 0 to 30 are day and 31 onwards
  // night.
  if (g.dayMinutes[static_cast<size_t>(g.clockHour)] >= g.clockMinute) {
    if (g.dayNightState != 'd') {
      showPalette(g, g.basePalette);
      g.dayNightState = 'd';
    }
  } else if (g.dayNightState != 'n') {
    showNightPalette(g);
    g.dayNightState = 'n';
  }
}

void showDayNightPalette(Game& g) {
  if (g.dayNightState == 'n')
    showNightPalette(g);
  else
    showPalette(g, g.basePalette);
}

}  // namespace qm
