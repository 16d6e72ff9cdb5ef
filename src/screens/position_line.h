#pragma once
// The player's map position in the top-left corner of every pass.
#include "core/game_state.h"

namespace qm {

void drawPositionLine(GameState& g);

}  // namespace qm
