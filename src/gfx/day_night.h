#pragma once
// The clock that turns day into night through the palette.
#include <cstdint>

#include "core/run_context.h"

namespace qm {

// One main-loop pass of the clock: 360 passes a minute. The palette is
// programmed only when day and night change (and on the first call).
void updateDayNight(Game& g);
// Shows basePalette as the clock's current state has it: dimmed at night.
void showDayNightPalette(Game& g);

// basePalette entry dimmed for the night, components raised to 0 at least.
struct NightColour {
  int32_t red, green, blue;
};
NightColour nightColour(int32_t entry);

}  // namespace qm
