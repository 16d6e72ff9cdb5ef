#pragma once
// What non-player characters do each pass, and who the player talks to.
#include <cstdint>

#include "core/game_state.h"

namespace qm {

void updateBehaviours(GameState& g);
void findTalkTarget(GameState& g);

}  // namespace qm
