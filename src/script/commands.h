#pragma once
// Script command lines.
#include <cstdint>
#include <string_view>
#include <vector>

#include "core/game_state.h"

namespace qm {

// Carries out one lower-cased command line; an unknown keyword does nothing.
void executeCommand(GameState& g, std::string_view line);
// The keywords of the command table, in its order.
std::vector<std::string_view> commandKeywords();

}  // namespace qm
