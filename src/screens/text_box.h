#pragma once
// The scrollable text box over the world.
#include <cstdint>

#include "core/game_state.h"

namespace qm {

// Draws the box with the seven lines in view and sets textAtEnd.
void drawTextBox(GameState& g);

}  // namespace qm
