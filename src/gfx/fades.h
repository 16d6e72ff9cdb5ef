#pragma once
// The palette fades around the status screen; the fade back into the map
// (which redraws the world between its steps) is screens/map_fade_in.h.
#include <cstdint>

#include "core/game_state.h"

namespace qm {

// Blanks the shown screen and every colour register; the work palette
// starts the climb from its lowest step.
void blackOutForFadeIn(GameState& g);
// Doubles every component, one shown pass at a time, up to basePalette.
void brightenToBasePalette(GameState& g);
void fadeOutToStatus(GameState& g);

}  // namespace qm
