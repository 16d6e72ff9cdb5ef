#pragma once
// The lines of the window's state panel (F9), for authors watching their
// game: the script's variables and progress, the text box, the talk, the
// characters and the clock, composed from the game state as it stands.
#include <string>
#include <vector>

#include "core/game_state.h"

namespace qm {

std::vector<std::string> statePanelLines(GameState& g);

}  // namespace qm
