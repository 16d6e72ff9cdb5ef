#include "screens/status_screen.h"

namespace qm {

void statusScreen(GameState& /*g*/) {}

}  // namespace qm
