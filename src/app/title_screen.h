#pragma once
// The title screen shown while the game loads, and the clock file.
#include <cstdint>

#include "app/game_state.h"

namespace qm {

void showTitleScreen(GameState& g);

}  // namespace qm
