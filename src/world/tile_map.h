#pragma once
// The map file and the editor's cell operations.
#include <cstdint>

#include "app/game_state.h"

namespace qm {

void loadMap(GameState& g);
void saveMap(GameState& g);
void placeTile(GameState& g, int layer);
void toggleWall(GameState& g);

}  // namespace qm
