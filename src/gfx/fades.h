#pragma once
// The palette fades around the status screen; the fade back into the map
// (which redraws the world between its steps) is screens/map_fade_in.h.
#include <cstdint>

#include "core/run_context.h"

namespace qm {

// Blanks the shown screen and every colour register; the work palette
// starts the climb from its lowest step.
void blackOutForFadeIn(Game& g);
// Doubles every component, one shown pass at a time, up to basePalette.
void brightenToBasePalette(Game& g);
void fadeOutToStatus(Game& g);

}  // namespace qm
