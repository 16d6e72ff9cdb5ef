#pragma once
// Stepping the characters, blocking, walls and the camera.
#include <cstdint>

#include "app/game_state.h"

namespace qm {

void moveActors(GameState& g);

}  // namespace qm
