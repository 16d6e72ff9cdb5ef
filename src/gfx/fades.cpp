#include "gfx/fades.h"

namespace qm {

void fadeInMap(GameState& /*g*/) {}
void fadeOutToStatus(GameState& /*g*/) {}

}  // namespace qm
