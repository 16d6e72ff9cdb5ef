#include "script/conditions.h"

namespace qm {

void evaluateCondition(GameState& /*g*/, std::string_view /*line*/) {}

}  // namespace qm
