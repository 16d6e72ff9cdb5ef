#pragma once
// The player's map position in the top-left corner of every pass.
#include <string>

#include "core/game_state.h"

namespace qm {

// "(Xpos 2)(Ypos 6)": the player's column and row.
std::string positionLineText(const GameState& g);
void drawPositionLine(GameState& g);

}  // namespace qm
