#include "world/tile_map.h"

namespace qm {

void loadMap(GameState& /*g*/) {}
void saveMap(GameState& /*g*/) {}
void placeTile(GameState& /*g*/, int /*layer*/) {}
void toggleWall(GameState& /*g*/) {}

}  // namespace qm
