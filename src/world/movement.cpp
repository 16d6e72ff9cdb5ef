/*
 * Moves the characters by using up the step counts in moveX and moveY, at most one step per axis
 * and pass. A step turns the actor, tests it against the other actors' boxes, advances its offset
 * with a carry into the tile, then pulls it back from walls. Actors move in index order and in
 * place, so later ones are tested against the new positions of earlier ones. The camera follows
 * actor 0 at the end unless it is locked.
 */
#include "world/movement.h"

#include <algorithm>

#include "core/numbers.h"

namespace qm {

namespace {

constexpr uint8_t kWall = 1;
constexpr int kWalkCounterLimit = 31;

bool hasMode(const Actor& a, const char* mode) { return view(a.mode) == mode; }

// Exemptions from blocking between actor i and actor j.
bool exempt(const GameState& g, int i, int j) {
  const Actor& a = g.actors[static_cast<size_t>(i)];
  // One-sided: a follower passes through others and actor 0 passes through followers, but another
  // actor is still stopped by a follower.
  return hasMode(a, "follow") || hasMode(a, "ghost ") || (i == 0 && hasMode(g.actors[static_cast<size_t>(j)], "follow")) ||
         g.clipRunning == 1;
}

// i's box shifted two pixels toward d, against j's box; touching counts.
bool overlaps(int xi, int yi, int xj, int yj, int direction) {
  const bool sideBySideX = xi + 16 >= xj && xj + 16 >= xi;
  const bool sideBySideY = yi + 16 >= yj && yj + 16 >= yi;
  switch (direction) {
    // From yi = 0 a box at yj = 18 blocks and one at 19 does not. With yi = yj + 15 the step down
    // is free, so touching actors can part.
    case kDown: return sideBySideX && yi + 18 >= yj && yi + 2 <= yj + 16;
    case kUp: return sideBySideX && yi + 14 >= yj && yi - 2 <= yj + 16;
    case kRight: return xi + 18 >= xj && xi + 2 <= xj + 16 && sideBySideY;
    case kLeft: return xi + 14 >= xj && xi - 2 <= xj + 16 && sideBySideY;
  }
  return false;
}

// One step toward d: the blocking test, the step with its carry, then the wall clamp.
void step(GameState& g, int i, int direction) {
  Actor& a = g.actors[static_cast<size_t>(i)];
  a.direction = static_cast<int16_t>(direction);
  if (!stepBlocked(g, i, direction)) {
    const int pixels = a.speed * g.speedFactor;
    int16_t& offset = direction == kDown || direction == kUp ? a.pixelY : a.pixelX;
    int16_t& tile = direction == kDown || direction == kUp ? a.tileY : a.tileX;
    if (direction == kDown || direction == kRight) {
      offset = wrap16(offset + pixels);
      // Offset 14 plus 4 pixels is 18, which becomes offset 2 in the next tile. One carry restores
      // 0..15 only while a step is at most 16 pixels.
      if (offset > 15) {
        offset = wrap16(offset - 16);
        tile = wrap16(tile + 1);
      }
    } else {
      offset = wrap16(offset - pixels);
      if (offset < 0) {
        offset = wrap16(offset + 16);
        tile = wrap16(tile - 1);
      }
    }
    // A blocked actor still turns but its walk animation stands still.
    a.walkCounter = wrap16(a.walkCounter + g.speedFactor);
  }
  if (g.ghostMode == 0) clampToWall(g.tileMap, a, direction);
}

}  // namespace

bool stepBlocked(const GameState& g, int i, int direction) {
  const int n = std::clamp<int>(g.actorCount, 0, kActorSlots);
  const Actor& a = g.actors[static_cast<size_t>(i)];
  for (int j = 0; j < n; ++j) {
    if (j == i || exempt(g, i, j)) continue;
    const Actor& b = g.actors[static_cast<size_t>(j)];
    if (overlaps(pixelPositionX(a), pixelPositionY(a), pixelPositionX(b), pixelPositionY(b), direction)) return true;
  }
  return false;
}

void clampToWall(const TileMap& map, Actor& a, int direction) {
  // The cell tested is the one mostly covered across the movement: from offset 8 the next column,
  // from offset 7 the next row.
  const int column = a.pixelX < 8 ? a.tileX : a.tileX + 1;
  const int row = a.pixelY < 7 ? a.tileY : a.tileY + 1;
  switch (direction) {
    case kDown:
      if (a.pixelY > 4 && map.wallAt(column, a.tileY + 1) == kWall) a.pixelY = 4;
      break;
    case kUp:
      if (a.pixelY < 9 && map.wallAt(column, a.tileY) == kWall) a.pixelY = 9;
      break;
    case kRight:
      if (a.pixelX > 4 && map.wallAt(a.tileX + 1, row) == kWall) a.pixelX = 4;
      break;
    case kLeft:
      if (a.pixelX < 12 && map.wallAt(a.tileX, row) == kWall) a.pixelX = 12;
      break;
  }
}

void moveActors(GameState& g) {
  const int n = std::clamp<int>(g.actorCount, 0, kActorSlots);
  for (int i = 0; i < n; ++i) {
    Actor& a = g.actors[static_cast<size_t>(i)];
    // The count drops even when the step is blocked, so a blocked move runs out. With both counts
    // set, the actor ends up facing sideways.
    if (a.moveY > 0) {
      --a.moveY;
      step(g, i, kDown);
    } else if (a.moveY < 0) {
      ++a.moveY;
      step(g, i, kUp);
    }
    if (a.moveX > 0) {
      --a.moveX;
      step(g, i, kRight);
    } else if (a.moveX < 0) {
      ++a.moveX;
      step(g, i, kLeft);
    }
    // Drawing divides the counter by 8 and finds no image for a phase above 3, so 32 must not
    // remain.
    if (a.walkCounter > kWalkCounterLimit) a.walkCounter = 0;
  }
  if (g.cameraLocked == 0) {
    // This may lie off the map (tileX 3 gives -6); clampCamera corrects it before drawing.
    g.cameraX = wrap16(g.actors[0].tileX - 9);
    g.cameraY = wrap16(g.actors[0].tileY - 5);
  }
}

}  // namespace qm
