#pragma once
// The clock that turns day into night through the palette.
#include <cstdint>

#include "app/game_state.h"

namespace qm {

void updateDayNight(GameState& g);

}  // namespace qm
