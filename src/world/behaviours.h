#pragma once
// What non-player characters do each pass, and who the player talks to.
#include <cstdint>

#include "core/run_context.h"

namespace qm {

void updateBehaviours(Game& g);
void findTalkTarget(GameState& g);

}  // namespace qm
