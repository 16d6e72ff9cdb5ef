#pragma once
// Stepping the characters, blocking, walls and the camera.
#include <cstdint>

#include "core/game_state.h"

namespace qm {

// The pixel position of an actor: tile * 16 + offset, on each axis.
inline int pixelPositionX(const Actor& a) { return a.tileX * 16 + a.pixelX; }
inline int pixelPositionY(const Actor& a) { return a.tileY * 16 + a.pixelY; }

// Whether another actor's box stops actor i stepping in direction d.
bool stepBlocked(const GameState& g, int i, int direction);
// Pulls actor a back out of a wall cell ahead of it in direction d.
void clampToWall(const TileMap& map, Actor& a, int direction);

void moveActors(GameState& g);

}  // namespace qm
