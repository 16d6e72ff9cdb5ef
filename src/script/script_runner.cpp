#include "script/script_runner.h"

namespace qm {

void runScript(GameState& /*g*/) {}
void runSwitchedScript(GameState& /*g*/) {}
std::string readScriptLine(GameState& /*g*/) { return {}; }

}  // namespace qm
