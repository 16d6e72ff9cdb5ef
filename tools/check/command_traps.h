#pragma once
// Commands and conditions that the engine carries out without complaint
// but that do not do what their author meant.
#include <string>
#include <vector>

#include "core/game_state.h"
#include "findings.h"
#include "script_outline.h"

namespace qm::tools {

// `start`: the game's start values (how many characters it draws and
// moves, which of them avoid the player).
std::vector<Finding> commandTraps(const std::string& file, const ScriptOutline& outline,
                                  const GameState& start);

}  // namespace qm::tools
