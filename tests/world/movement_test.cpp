/*
 * Checks moveActors, which uses up one count of each actor's moveX and moveY per frame and turns
 * it into pixels, tile carries, facing and walk counter. Field keeps the actors apart so that a
 * test brings together just those it needs. The tables cover plain steps first, then other actors
 * in the way, then walls in layer 3 of the tile map. Later tests combine these rules, since the
 * order in which actors move and walls clamp decides the result, and the last one checks the
 * camera.
 */
#include "world/movement.h"

#include <gtest/gtest.h>

#include "support/case_names.h"
#include "support/temp_game.h"

namespace qm {
namespace {

using test::HeadlessGame;

// A game whose actors 1..4 stand far away, out of everybody's way.
struct Field {
  // Must come before g, which refers into it.
  HeadlessGame game;
  Game& g = game.g();
  Field() {
    // Three tiles, or 48 pixels, between neighbours is more than the reach at which actors block
    // each other.
    for (int i = 1; i < 5; ++i) place(i, 80 + 3 * i, 80, 0, 0);
    // Clears the modes of all actors, since follow and ghost would change who blocks whom.
    for (Actor& a : g.actors) a.mode = {};
    place(0, 10, 10, 0, 0);
  }
  Actor& actor(int i) { return g.actors[static_cast<size_t>(i)]; }
  // Stores the parts as given, without carrying, so a negative tile can be paired with a pixel
  // from 0 to 15.
  void place(int i, int tileX, int tileY, int pixelX, int pixelY) {
    Actor& a = actor(i);
    a.tileX = static_cast<int16_t>(tileX), a.tileY = static_cast<int16_t>(tileY);
    a.pixelX = static_cast<int16_t>(pixelX), a.pixelY = static_cast<int16_t>(pixelY);
  }
  // Actor i at the pixel position (x, y).
  void placeAt(int i, int x, int y) { place(i, x / 16, y / 16, x % 16, y % 16); }
  // Frames with actor i asking for one step (dx, dy) in each, like a held key.
  void walk(int i, int dx, int dy, int frames) {
    // The count is set again before each frame because moveActors has just used it up.
    for (int f = 0; f < frames; ++f) {
      actor(i).moveX = static_cast<int16_t>(dx);
      actor(i).moveY = static_cast<int16_t>(dy);
      moveActors(g);
    }
  }
};

// The fourth call finds the count at zero and must change neither the position nor the walk
// counter.
TEST(Movement, CountedStepsOnePerFrame) {
  Field f;
  f.actor(0).moveY = 3;
  for (int frame = 1; frame <= 3; ++frame) {
    moveActors(f.g);
    EXPECT_EQ(f.actor(0).pixelY, frame);
    EXPECT_EQ(f.actor(0).walkCounter, frame);
    EXPECT_EQ(f.actor(0).direction, kDown);
  }
  EXPECT_EQ(f.actor(0).moveY, 0);
  moveActors(f.g);
  EXPECT_EQ(f.actor(0).pixelY, 3);
  EXPECT_EQ(f.actor(0).walkCounter, 3);
}

struct StepCase {
  const char* label;
  int pixelX, pixelY, moveX, moveY, speed, speedFactor, walkCounter;
  int wantTileX, wantTileY, wantPixelX, wantPixelY, wantDirection, wantWalkCounter;
};

// A step covers speed times speedFactor pixels, while the walk counter grows by speedFactor for
// each axis moved. With speed 3 and factor 2, pixel 3 becomes 9 and the counter 2. Above 31 the
// counter goes back to 0 rather than keeping the remainder: a diagonal step from 31 gives 0, not
// 1.
class MovementStep : public ::testing::TestWithParam<StepCase> {};

TEST_P(MovementStep, MovesCarriesAndCounts) {
  const StepCase& c = GetParam();
  Field f;
  f.g.speedFactor = static_cast<int16_t>(c.speedFactor);
  f.place(0, 10, 10, c.pixelX, c.pixelY);
  Actor& a = f.actor(0);
  a.moveX = static_cast<int16_t>(c.moveX), a.moveY = static_cast<int16_t>(c.moveY);
  a.speed = static_cast<int16_t>(c.speed);
  a.walkCounter = static_cast<int16_t>(c.walkCounter);
  moveActors(f.g);
  EXPECT_EQ(a.tileX, c.wantTileX);
  EXPECT_EQ(a.tileY, c.wantTileY);
  EXPECT_EQ(a.pixelX, c.wantPixelX);
  EXPECT_EQ(a.pixelY, c.wantPixelY);
  EXPECT_EQ(a.direction, c.wantDirection);
  EXPECT_EQ(a.walkCounter, c.wantWalkCounter);
  // The count moves by one toward zero, however many pixels the step covered.
  EXPECT_EQ(a.moveX, c.moveX - (c.moveX > 0) + (c.moveX < 0));
  EXPECT_EQ(a.moveY, c.moveY - (c.moveY > 0) + (c.moveY < 0));
}

// Every case starts on tile (10, 10). In fastCarry 14 + 4 is 18, so the actor enters tile 11 at
// pixel 2. A diagonal step ends facing sideways.
INSTANTIATE_TEST_SUITE_P(
    Cases, MovementStep,
    ::testing::Values(StepCase{"down", 3, 3, 0, 2, 1, 1, 0, 10, 10, 3, 4, kDown, 1},
                      StepCase{"downCarry", 3, 15, 0, 1, 1, 1, 0, 10, 11, 3, 0, kDown, 1},
                      StepCase{"upCarry", 3, 0, 0, -1, 1, 1, 0, 10, 9, 3, 15, kUp, 1},
                      StepCase{"rightCarry", 15, 3, 1, 0, 1, 1, 0, 11, 10, 0, 3, kRight, 1},
                      StepCase{"leftCarry", 0, 3, -1, 0, 1, 1, 0, 9, 10, 15, 3, kLeft, 1},
                      StepCase{"diagonalEndsSideways", 3, 3, 4, -4, 1, 1, 0, 10, 10, 4, 2, kRight, 2},
                      StepCase{"diagonalLeft", 3, 3, -1, 1, 1, 1, 0, 10, 10, 2, 4, kLeft, 2},
                      StepCase{"speedAndFactor", 3, 3, 1, 0, 3, 2, 0, 10, 10, 9, 3, kRight, 2},
                      StepCase{"fastCarry", 14, 3, 1, 0, 4, 1, 0, 11, 10, 2, 3, kRight, 1},
                      StepCase{"counterWraps", 3, 3, 0, 1, 1, 1, 31, 10, 10, 3, 4, kDown, 0},
                      StepCase{"counterAt30", 3, 3, 0, 1, 1, 1, 30, 10, 10, 3, 4, kDown, 31},
                      StepCase{"twoStepsOverLimit", 3, 3, 1, 1, 1, 1, 31, 10, 10, 4, 4, kRight, 0},
                      StepCase{"idle", 3, 3, 0, 0, 1, 1, 5, 10, 10, 3, 3, kDown, 5}),
    test::ByLabel());

struct BlockCase {
  const char* label;
  int dx, dy;          // the mover's (actor i) step
  int offX, offY;      // actor j's position relative to actor i, in pixels
  int mover, other;    // i and j
  const char* moverMode;
  const char* otherMode;
  int clipRunning;
  bool blocked;
};

// Measured before a one-pixel step, another actor blocks from 18 pixels ahead to 14 behind, if it
// is at most 16 to the side. So 19 ahead, 15 behind or 17 beside is clear.
class MovementBlocking : public ::testing::TestWithParam<BlockCase> {};

TEST_P(MovementBlocking, BoxesInTheWay) {
  const BlockCase& c = GetParam();
  Field f;
  const int x = 200, y = 200;
  // Comes first so that a case using actor 0 as mover or other can put it back into the scene.
  f.placeAt(0, 600, 600);
  f.placeAt(c.mover, x, y);
  f.placeAt(c.other, x + c.offX, y + c.offY);
  f.actor(c.mover).mode = fixedText<6>(c.moverMode);
  f.actor(c.other).mode = fixedText<6>(c.otherMode);
  f.g.clipRunning = static_cast<int16_t>(c.clipRunning);
  f.actor(c.mover).moveX = static_cast<int16_t>(c.dx);
  f.actor(c.mover).moveY = static_cast<int16_t>(c.dy);
  f.actor(c.mover).walkCounter = 4;
  moveActors(f.g);
  const Actor& a = f.actor(c.mover);
  // Each case moves along one axis, so the two differences cannot cancel out.
  const int moved = (pixelPositionX(a) - x) + (pixelPositionY(a) - y);
  EXPECT_EQ(moved == 0, c.blocked);
  EXPECT_EQ(a.walkCounter, c.blocked ? 4 : 5);
  EXPECT_EQ(a.moveX, 0);  // a blocked step still uses up its count
  EXPECT_EQ(a.moveY, 0);
  // The actor turns toward its step even when it is blocked.
  EXPECT_EQ(a.direction, c.dy > 0 ? kDown : c.dy < 0 ? kUp : c.dx > 0 ? kRight : kLeft);
}

// The mode cases are not symmetric. A follower or ghost as mover passes through others, and the
// player passes through a follower, but a ghost still stops the player and a follower still stops
// another actor. A running clip lifts all blocking.
INSTANTIATE_TEST_SUITE_P(
    Cases, MovementBlocking,
    ::testing::Values(
        BlockCase{"downTouching", 0, 1, 16, 18, 1, 2, "", "", 0, true},
        BlockCase{"downClear", 0, 1, 0, 19, 1, 2, "", "", 0, false},
        BlockCase{"downBesideClear", 0, 1, 17, 10, 1, 2, "", "", 0, false},
        BlockCase{"downFromBehind", 0, 1, 0, -14, 1, 2, "", "", 0, true},
        BlockCase{"downFromFarBehind", 0, 1, 0, -15, 1, 2, "", "", 0, false},
        BlockCase{"upTouching", 0, -1, -16, -18, 1, 2, "", "", 0, true},
        BlockCase{"upClear", 0, -1, 0, -19, 1, 2, "", "", 0, false},
        BlockCase{"upFromBehind", 0, -1, 0, 14, 1, 2, "", "", 0, true},
        BlockCase{"upFromFarBehind", 0, -1, 0, 15, 1, 2, "", "", 0, false},
        BlockCase{"rightTouching", 1, 0, 18, 16, 1, 2, "", "", 0, true},
        BlockCase{"rightClear", 1, 0, 19, 0, 1, 2, "", "", 0, false},
        BlockCase{"rightBelowClear", 1, 0, 10, 17, 1, 2, "", "", 0, false},
        BlockCase{"leftTouching", -1, 0, -18, -16, 1, 2, "", "", 0, true},
        BlockCase{"leftClear", -1, 0, -19, 0, 1, 2, "", "", 0, false},
        BlockCase{"sideBySideBlocksDown", 0, 1, 16, 0, 1, 2, "", "", 0, true},
        BlockCase{"sideBySideBlocksUp", 0, -1, -16, 0, 1, 2, "", "", 0, true},
        BlockCase{"stackedBlocksRight", 1, 0, 0, 16, 1, 2, "", "", 0, true},
        BlockCase{"stackedBlocksLeft", -1, 0, 0, -16, 1, 2, "", "", 0, true},
        BlockCase{"followerWalksThrough", 1, 0, 10, 0, 1, 2, "follow", "random", 0, false},
        BlockCase{"ghostWalksThrough", 1, 0, 10, 0, 1, 2, "ghost", "", 0, false},
        BlockCase{"playerThroughFollower", 1, 0, 10, 0, 0, 1, "", "follow", 0, false},
        BlockCase{"playerStoppedByGhost", 1, 0, 10, 0, 0, 1, "", "ghost", 0, true},
        BlockCase{"npcStoppedByFollower", 1, 0, 10, 0, 2, 1, "random", "follow", 0, true},
        BlockCase{"npcStoppedByPlayer", 1, 0, 10, 0, 2, 0, "circle", "", 0, true},
        BlockCase{"zeroModeNotExempt", 1, 0, 10, 0, 3, 4, "", "", 0, true},
        BlockCase{"clipLetsAllThrough", 1, 0, 10, 0, 2, 1, "random", "", 1, false},
        BlockCase{"playerDuringClip", 0, 1, 0, 10, 0, 1, "", "", 1, false}),
    test::ByLabel());

TEST(Movement, ZeroByteModeIsNotExempt) {
  Field f;
  f.placeAt(1, 200, 200);
  f.placeAt(2, 210, 200);
  f.actor(1).mode = {};  // never set
  f.actor(1).moveX = 1;
  moveActors(f.g);
  EXPECT_EQ(pixelPositionX(f.actor(1)), 200);
}

// Actors move in index order, each against the positions already updated. At 19 pixels apart actor
// 1 would be free to step, but the player's move to 201 leaves 18.
TEST(Movement, LowerIndexHasAlreadyMoved) {
  Field f;
  f.placeAt(0, 200, 200);
  f.placeAt(1, 219, 200);  // clear of the player before it steps
  f.actor(0).moveX = 1;
  f.actor(1).moveX = -1;
  moveActors(f.g);
  EXPECT_EQ(pixelPositionX(f.actor(0)), 201);
  EXPECT_EQ(pixelPositionX(f.actor(1)), 219);  // the player's new box is in the way
}

// Actor 5 overlaps the player's path at 10 pixels, yet it does not stop the player and its own
// count stays at 4.
TEST(Movement, ActorsBeyondActorCountNeitherMoveNorBlock) {
  Field f;
  f.placeAt(0, 200, 200);
  f.placeAt(5, 210, 200);
  f.actor(5).moveY = 4;
  f.actor(0).moveX = 1;
  moveActors(f.g);
  EXPECT_EQ(pixelPositionX(f.actor(0)), 201);
  EXPECT_EQ(f.actor(5).moveY, 4);
}

struct WallCase {
  const char* label;
  int tileX, tileY, pixelX, pixelY;  // start of actor 0
  int dx, dy, frames;                // a held direction
  int wallX, wallY;
  int wantTileX, wantTileY, wantPixelX, wantPixelY;
};

// Moving down or right tests the cell ahead and stops at pixel 4 of the tile before it; moving up
// or left tests the cell the actor is in and stops at pixel 9 or 12.
class MovementWalls : public ::testing::TestWithParam<WallCase> {};

TEST_P(MovementWalls, ClampsInsideTheTestedCell) {
  const WallCase& c = GetParam();
  Field f;
  // A nonzero value in layer 3 makes the cell a wall.
  f.g.tileMap.at(c.wallX, c.wallY, 3) = 1;
  f.place(0, c.tileX, c.tileY, c.pixelX, c.pixelY);
  f.walk(0, c.dx, c.dy, c.frames);
  EXPECT_EQ(f.actor(0).tileX, c.wantTileX);
  EXPECT_EQ(f.actor(0).tileY, c.wantTileY);
  EXPECT_EQ(f.actor(0).pixelX, c.wantPixelX);
  EXPECT_EQ(f.actor(0).pixelY, c.wantPixelY);
}

// The second column is tested from pixelX 8 and the second row from pixelY 7. In
// clampPullsBackInOneFrame the step reaches pixel 13 and the wall sets it to 4, while a sideways
// step from the same place keeps 12. In farOutsideIsPassable, 20 pixels left of tile -40 is -660,
// which is tile -42, pixel 12: the pixel part stays positive.
INSTANTIATE_TEST_SUITE_P(
    Cases, MovementWalls,
    ::testing::Values(WallCase{"downStopsAt4Above", 5, 5, 0, 0, 0, 1, 40, 5, 7, 5, 6, 0, 4},
                      WallCase{"upStopsAt9Inside", 5, 5, 0, 0, 0, -1, 40, 5, 3, 5, 3, 0, 9},
                      WallCase{"rightStopsAt4", 5, 5, 0, 0, 1, 0, 40, 7, 5, 6, 5, 4, 0},
                      WallCase{"leftStopsAt12Inside", 5, 5, 0, 0, -1, 0, 40, 3, 5, 3, 5, 12, 0},
                      WallCase{"leftFrom12StaysAt12", 3, 5, 12, 0, -1, 0, 1, 3, 5, 3, 5, 12, 0},
                      WallCase{"downTestsRightColumnFrom8", 5, 5, 8, 0, 0, 1, 40, 6, 7, 5, 6, 8, 4},
                      WallCase{"downOnlyOneColumnTested", 5, 5, 7, 0, 0, 1, 40, 6, 7, 5, 7, 7, 8},
                      WallCase{"rightTestsLowerRowFrom7", 5, 5, 0, 7, 1, 0, 40, 7, 6, 6, 5, 4, 7},
                      WallCase{"rightOnlyOneRowTested", 5, 5, 0, 6, 1, 0, 40, 7, 6, 7, 5, 8, 6},
                      WallCase{"clampPullsBackInOneFrame", 5, 6, 0, 12, 0, 1, 1, 5, 7, 5, 6, 0, 4},
                      WallCase{"sidewaysStepLeavesDepth", 5, 6, 0, 12, 1, 0, 1, 5, 7, 5, 6, 1, 12},
                      WallCase{"ringIsPassable", 99, 50, 0, 0, 1, 0, 40, 0, 0, 101, 50, 8, 0},
                      WallCase{"farOutsideIsPassable", -40, -40, 0, 0, -1, -1, 20, 0, 0, -42, -42, 12, 12}),
    test::ByLabel());

// Forty steps from Y 80 reach 120, inside the wall's row; with the wall in force the walk would
// end at 100.
TEST(Movement, GhostModeLetsEveryonePassWalls) {
  Field f;
  f.g.ghostMode = 1;
  f.g.tileMap.at(5, 7, 3) = 1;
  f.place(0, 5, 5, 0, 0);
  f.walk(0, 0, 1, 40);
  EXPECT_EQ(pixelPositionY(f.actor(0)), 5 * 16 + 40);
}

// The wall check runs even when another actor has stopped the step, so pixel 10 is still pulled
// back to 4.
TEST(Movement, BlockedStepIsStillClampedByWalls) {
  Field f;
  f.g.tileMap.at(5, 7, 3) = 1;
  f.place(0, 5, 6, 0, 10);
  f.placeAt(1, 5 * 16, 6 * 16 + 10 + 18);  // right below: the step is blocked
  // The player would walk through a follower, so the neighbour needs a mode that blocks.
  f.actor(1).mode = fixedText<6>("circle");
  f.actor(0).moveY = 1;
  moveActors(f.g);
  EXPECT_EQ(f.actor(0).pixelY, 4);
}

struct CameraCase {
  int locked;
  int wantX, wantY;
};

// The camera is 9 tiles left of and 5 above the player's tile and is not held to the map's edge:
// column 2 gives -7. Row 7 after the step gives 2. When locked it keeps 33 and 44.
TEST(Movement, CameraFollowsThePlayerUnlessLocked) {
  for (const CameraCase c : {CameraCase{0, 2 - 9, 6 - 5}, CameraCase{1, 33, 44}}) {
    Field f;
    f.g.cameraLocked = static_cast<int16_t>(c.locked);
    f.g.cameraX = 33, f.g.cameraY = 44;
    f.place(0, 2, 6, 0, 15);
    f.actor(0).moveY = 1;  // the camera takes the tile after the step: row 7
    moveActors(f.g);
    EXPECT_EQ(f.g.cameraX, c.wantX);
    EXPECT_EQ(f.g.cameraY, c.locked ? c.wantY : c.wantY + 1);
  }
}

}  // namespace
}  // namespace qm
