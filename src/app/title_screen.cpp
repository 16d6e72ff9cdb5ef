#include "app/title_screen.h"

namespace qm {

void showTitleScreen(GameState& /*g*/) {}

}  // namespace qm
