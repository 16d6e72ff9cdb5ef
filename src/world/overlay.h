#pragma once
// The falling-particle overlay.
#include <cstdint>

#include "core/game_state.h"

namespace qm {

void drawOverlay(GameState& g);

}  // namespace qm
