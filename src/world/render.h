#pragma once
// Drawing the map layers and the characters.
#include <cstdint>

#include "app/game_state.h"

namespace qm {

void drawWorld(GameState& g);

}  // namespace qm
