#pragma once
// The status screen with portraits, menu and statistics.
#include <cstdint>

#include "core/game_state.h"

namespace qm {

// Runs the screen's own loop until Esc, then fades the map back in.
void statusScreen(GameState& g);

}  // namespace qm
