#pragma once
// Running script files: reading lines, blocks, the two file slots.
#include <cstdint>
#include <string>

#include "app/game_state.h"

namespace qm {

void runScript(GameState& g);
void runSwitchedScript(GameState& g);
std::string readScriptLine(GameState& g);

}  // namespace qm
