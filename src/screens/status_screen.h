#pragma once
// The status screen with portraits, menu and statistics.
#include <cstdint>

#include "app/game_state.h"

namespace qm {

void statusScreen(GameState& g);

}  // namespace qm
