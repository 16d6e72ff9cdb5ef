#include "screens/text_box.h"

namespace qm {

void drawTextBox(GameState& /*g*/) {}

}  // namespace qm
