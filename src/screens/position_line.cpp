/*
 * Formats the tile position of actor 0 and draws it at 0, 0, setting the text colours itself
 * beforehand.
 */
#include "screens/position_line.h"

#include <string>

#include "core/numbers.h"
#include "gfx/font.h"

namespace qm {

std::string positionLineText(const GameState& g) {
  const Actor& player = g.actors[0];
  return "(Xpos" + numberText(player.tileX) + ")(Ypos" + numberText(player.tileY) + ")";
}

void drawPositionLine(GameState& g) {
  setTextColours(g, -1, 0, 0);
  drawText(g, positionLineText(g), 0, 0);
}

}  // namespace qm
