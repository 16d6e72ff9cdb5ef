#include "script/commands.h"

namespace qm {

void executeCommand(GameState& /*g*/, std::string_view /*line*/) {}

}  // namespace qm
