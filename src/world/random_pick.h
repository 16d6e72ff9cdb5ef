#pragma once
// R(n): a whole number 0..n-1 from a fresh uniform draw, floor(n * u).
#include "core/game_state.h"
#include "platform/platform.h"

namespace qm {

inline int randomBelow(GameState& g, int n) { return static_cast<int>(n * g.platform->randomUnit()); }

}  // namespace qm
