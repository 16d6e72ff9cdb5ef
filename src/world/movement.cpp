#include "world/movement.h"

namespace qm {

void moveActors(GameState& /*g*/) {}

}  // namespace qm
