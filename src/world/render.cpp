#include "world/render.h"

namespace qm {

void drawWorld(GameState& /*g*/) {}

}  // namespace qm
