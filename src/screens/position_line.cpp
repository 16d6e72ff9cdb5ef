/*
 * Writes actor 0's tile coordinates into the frame buffer; they show once that buffer is copied
 * out.
 */
#include "screens/position_line.h"

#include <string>

#include "core/numbers.h"
#include "gfx/font.h"

namespace qm {

void drawPositionLine(GameState& g) {
  setTextColours(g, -1, 0, 0);
  const Actor& player = g.actors[0];
  std::string text = "(Xpos" + numberText(player.tileX) + ")(Ypos" + numberText(player.tileY) + ")";
  drawText(g, text, 0, 0);
}

}  // namespace qm
