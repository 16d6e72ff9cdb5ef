#pragma once
// The scrollable text box over the world.
#include <cstdint>

#include "app/game_state.h"

namespace qm {

void drawTextBox(GameState& g);

}  // namespace qm
