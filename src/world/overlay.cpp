#include "world/overlay.h"

namespace qm {

void drawOverlay(GameState& /*g*/) {}

}  // namespace qm
