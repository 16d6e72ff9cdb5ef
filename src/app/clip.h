#pragma once
// Playing a scripted clip.
#include <cstdint>

#include "app/game_state.h"

namespace qm {

void playClip(GameState& g);

}  // namespace qm
