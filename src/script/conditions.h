#pragma once
// Script if-line conditions.
#include <cstdint>
#include <string_view>
#include <vector>

#include "core/game_state.h"

namespace qm {

// Sets scriptExecuting to 1 when the lower-cased if-line holds, else to 0.
void evaluateCondition(GameState& g, std::string_view line);
// The keywords of the condition table, in its order.
std::vector<std::string_view> conditionKeywords();

}  // namespace qm
