#pragma once
// The palette fades around the status screen.
#include <cstdint>

#include "core/game_state.h"

namespace qm {

void fadeInMap(GameState& g);
void fadeOutToStatus(GameState& g);

}  // namespace qm
