/*
 * Sets the moves of characters for one pass and finds whom the player faces. The moves are only
 * stored in moveX and moveY here; positions are read but not changed. Actor 0 serves as the player
 * throughout, and both entry points clamp the actor count to the slots before indexing.
 */
#include "world/behaviours.h"

#include <algorithm>

#include "core/numbers.h"
#include "world/movement.h"
#include "world/random_pick.h"

namespace qm {

namespace {

constexpr int kFollowerSpacing = 14;  // pixels between followers in the line behind the player

// Even, truncated toward zero: a remaining pixel counts as arrived.
int even(int v) { return v / 2 * 2; }

// The spacing is taken off only along the axis the player faces; on the other the follower lines
// up with the player. Player at x 100 facing right, second follower at x 60: 40 - 28 leaves a move
// of 12.
void follow(GameState& g, Actor& a, int followerNumber) {
  const Actor& player = g.actors[0];
  int dX = pixelPositionX(player) - pixelPositionX(a);
  int dY = pixelPositionY(player) - pixelPositionY(a);
  const int behind = kFollowerSpacing * followerNumber;
  switch (player.direction) {
    case kRight: dX = even(dX - behind); break;
    case kDown: dY = even(dY - behind); break;
    case kLeft: dX = even(dX + behind); break;
    case kUp: dY = even(dY + behind); break;
  }
  a.moveX = wrap16(even(dX));
  a.moveY = wrap16(even(dY));
}

void circle(Game& g, Actor& a) {
  // A move still under way is left to finish; a new one is drawn only at rest.
  if (a.moveX != 0 || a.moveY != 0) return;
  switch (randomBelow(g, 255)) {
    case 0: a.moveX = 16; break;
    case 1: a.moveX = -16; break;
    case 2: a.moveY = 16; break;
    case 3: a.moveY = -16; break;
  }
}

void wander(Game& g, Actor& a) {
  if (a.moveX != 0 || a.moveY != 0) return;
  const int r = randomBelow(g, 35);
  if (r > 3) return;
  // Draws of 0, 1 and 2 give lengths of 8, 16 and 24.
  const int16_t length = static_cast<int16_t>(8 + 8 * randomBelow(g, 3));
  switch (r) {
    case 0: a.moveX = length; break;
    case 1: a.moveX = static_cast<int16_t>(-length); break;
    case 2: a.moveY = length; break;
    case 3: a.moveY = static_cast<int16_t>(-length); break;
  }
}

// Within two tiles of the player on both axes: one step away (1) or toward (-1).
void avoid(const Actor& player, Actor& a) {
  if (a.avoidance != 1 && a.avoidance != -1) return;
  if (a.tileX - 3 < player.tileX && player.tileX < a.tileX + 3 && a.tileY - 3 < player.tileY &&
      player.tileY < a.tileY + 3) {
    // With avoidance 1, a character on tile 5 and the player on 4 give +1, away from the player;
    // -1 turns the sign. On the same tile both moves become 0.
    a.moveX = wrap16((a.tileX - player.tileX) * a.avoidance);
    a.moveY = wrap16((a.tileY - player.tileY) * a.avoidance);
  }
}

}  // namespace

void updateBehaviours(Game& g) {
  const int n = std::clamp<int>(g.actorCount, 0, kActorSlots);
  int followers = 0;
  for (int i = 0; i < n; ++i) {
    Actor& a = g.actors[static_cast<size_t>(i)];
    const std::string_view mode = view(a.mode);
    if (mode == "follow")
      follow(g, a, ++followers);
    else if (mode == "circle")
      circle(g, a);
    else if (mode == "random")
      wander(g, a);
    // Comes after the mode's move and overwrites it when the player is near.
    avoid(g.actors[0], a);
  }
}

// Each character in reach is turned to face the player, and the last one found stays the target.
// With nobody in reach talkTarget keeps its value.
void findTalkTarget(GameState& g) {
  const Actor& player = g.actors[0];
  const int px = pixelPositionX(player), py = pixelPositionY(player);
  const int n = std::clamp<int>(g.actorCount, 0, kActorSlots);
  for (int i = 1; i < n; ++i) {
    Actor& a = g.actors[static_cast<size_t>(i)];
    const int nx = pixelPositionX(a), ny = pixelPositionY(a);
    // The two may be up to 16 pixels apart across the facing direction, 16 included.
    const bool sameRow = ny <= py + 16 && py <= ny + 16;
    const bool sameColumn = nx <= px + 16 && px <= nx + 16;
    int turnTo = -1;
    switch (player.direction) {
      case kRight:
        if (px < nx && nx < px + 24 && sameRow) turnTo = kLeft;
        break;
      case kLeft:
        if (px - 24 < nx && nx < px && sameRow) turnTo = kRight;
        break;
      case kDown:
        if (py < ny && ny < py + 24 && sameColumn) turnTo = kUp;
        break;
      case kUp:
        if (py - 24 < ny && ny < py && sameColumn) turnTo = kDown;
        break;
    }
    if (turnTo < 0) continue;
    a.direction = static_cast<int16_t>(turnTo);
    g.talkTarget = static_cast<int16_t>(i);
  }
}

}  // namespace qm
