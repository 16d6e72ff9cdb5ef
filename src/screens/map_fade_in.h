#pragma once
// The fade from black back into the map after the status screen.
#include "core/game_state.h"

namespace qm {

void fadeInMap(GameState& g);

}  // namespace qm
