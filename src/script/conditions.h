#pragma once
// Script if-line conditions.
#include <cstdint>
#include <string_view>

#include "app/game_state.h"

namespace qm {

void evaluateCondition(GameState& g, std::string_view line);

}  // namespace qm
