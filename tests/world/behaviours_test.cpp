/*
 * Checks how updateBehaviours turns each actor's mode and avoidance into step counts, and how
 * findTalkTarget picks and turns the actor the player faces. Crowd sets up a quiet scene, a test
 * changes a few actors, runs one update and reads moveX and moveY back. Where walks are random, a
 * second generator with the same seed predicts each draw, so the two must consume numbers in step.
 * Tests that span many frames also call moveActors after each update, because that is what counts
 * the steps down.
 */
#include "world/behaviours.h"

#include <gtest/gtest.h>

#include "platform/platform.h"
#include "support/case_names.h"
#include "support/temp_game.h"
#include "world/movement.h"

namespace qm {
namespace {

using test::HeadlessGame;

// Shared by the game and its twin; with different seeds no prediction would match.
constexpr uint64_t kSeed = 99;

// A game with no behaviours set, and a twin generator that predicts its random numbers.
struct Crowd {
  // Declared before g and twin, which are both initialised from it.
  HeadlessGame game{{}, kSeed};
  Game& g = game.g();
  HeadlessPlatform twin{GameFiles(game.dir.path()), kSeed};
  Crowd() {
    for (int i = 0; i < 5; ++i) {
      Actor& a = actor(i);
      a.mode = {};
      a.avoidance = 0;
      placeAt(i, 800 + 64 * i, 800);
    }
    // Tile 12, pixel 8 on both axes. The other actors stay 64 pixels apart near (800, 800), out of
    // reach until a test moves them.
    placeAt(0, 200, 200);
  }
  Actor& actor(int i) { return g.actors[static_cast<size_t>(i)]; }
  void placeAt(int i, int x, int y) {
    Actor& a = actor(i);
    a.tileX = static_cast<int16_t>(x / 16), a.pixelX = static_cast<int16_t>(x % 16);
    a.tileY = static_cast<int16_t>(y / 16), a.pixelY = static_cast<int16_t>(y % 16);
  }
  // Uses up one number of the twin, so call it exactly once for each draw the game is expected to
  // make, and in the same order.
  int predict(int n) { return static_cast<int>(n * twin.randomUnit()); }
};

struct FollowCase {
  const char* label;
  int playerDirection;
  int firstX, firstY;    // actor 1, the first follower
  int secondX, secondY;  // actor 2, the second follower
  int moveX1, moveY1, moveX2, moveY2;
};

// The first follower aims 14 pixels behind the player and the second 28, so for a player at (200,
// 200) facing right the targets are X 186 and 172. The distance left is cut to an even number
// toward zero: from 183 to 186 is 3, which gives a move of 2.
class BehaviourFollow : public ::testing::TestWithParam<FollowCase> {};

TEST_P(BehaviourFollow, AimsBehindThePlayerInEvenSteps) {
  const FollowCase& c = GetParam();
  Crowd w;  // the player stands at (200, 200)
  w.actor(0).direction = static_cast<int16_t>(c.playerDirection);
  w.actor(1).mode = w.actor(2).mode = fixedText<6>("follow");
  w.placeAt(1, c.firstX, c.firstY);
  w.placeAt(2, c.secondX, c.secondY);
  updateBehaviours(w.g);
  EXPECT_EQ(w.actor(1).moveX, c.moveX1);
  EXPECT_EQ(w.actor(1).moveY, c.moveY1);
  EXPECT_EQ(w.actor(2).moveX, c.moveX2);
  EXPECT_EQ(w.actor(2).moveY, c.moveY2);
}

// In farAhead the first follower is at (260, 150) and its target at (186, 200), hence -74 and 50.
// In leftFromTheOtherSide the targets lie right of the player, at 214 and 228, so the moves are 28
// and 56.
INSTANTIATE_TEST_SUITE_P(
    Cases, BehaviourFollow,
    ::testing::Values(FollowCase{"rightOnTarget", kRight, 186, 200, 172, 200, 0, 0, 0, 0},
                      FollowCase{"onePixelShort", kRight, 185, 200, 171, 201, 0, 0, 0, 0},
                      FollowCase{"threePixelsShort", kRight, 183, 197, 169, 203, 2, 2, 2, -2},
                      FollowCase{"farAhead", kRight, 260, 150, 100, 250, -74, 50, 72, -50},
                      FollowCase{"leftMirrors", kLeft, 214, 200, 228, 200, 0, 0, 0, 0},
                      FollowCase{"leftFromTheOtherSide", kLeft, 186, 200, 172, 200, 28, 0, 56, 0},
                      FollowCase{"down", kDown, 200, 186, 200, 172, 0, 0, 0, 0},
                      FollowCase{"up", kUp, 205, 214, 200, 228, -4, 0, 0, 0},
                      FollowCase{"oddNegativeTruncatesTowardZero", kDown, 203, 189, 200, 172, -2, -2, 0, 0}),
    test::ByLabel());

// Actor 3 is the first follower although its index is 3, because actor 1 has another mode. Counted
// as the second it would aim at X 172 and get -14 instead of 0.
TEST(Behaviours, OnlyFollowersAreCounted) {
  Crowd w;
  w.actor(0).direction = kRight;
  w.actor(1).mode = fixedText<6>("random");
  w.actor(1).moveX = 5;  // busy: draws no random number
  w.actor(3).mode = fixedText<6>("follow");
  w.placeAt(3, 186, 200);
  updateBehaviours(w.g);
  EXPECT_EQ(w.actor(3).moveX, 0);  // first follower, 14 pixels behind
}

// An idle actor draws one number from 0 to 254 each frame, and 0 to 3 start a walk of 16 steps
// right, left, down or up. A draw while walking would put the twin out of step and fail a later
// frame.
TEST(Behaviours, CircleStartsOneTileWalksAtRandom) {
  Crowd w;
  w.actor(2).mode = fixedText<6>("circle");
  int starts = 0;
  for (int frame = 0; frame < 3000; ++frame) {
    Actor& a = w.actor(2);
    const bool idle = a.moveX == 0 && a.moveY == 0;
    const int16_t beforeX = a.moveX, beforeY = a.moveY;
    updateBehaviours(w.g);
    if (!idle) {
      ASSERT_EQ(a.moveX, beforeX);  // keeps walking, no new draw
      ASSERT_EQ(a.moveY, beforeY);
    } else {
      const int r = w.predict(255);
      const int wantX = r == 0 ? 16 : r == 1 ? -16 : 0;
      const int wantY = r == 2 ? 16 : r == 3 ? -16 : 0;
      ASSERT_EQ(a.moveX, wantX) << "frame " << frame;
      ASSERT_EQ(a.moveY, wantY) << "frame " << frame;
      starts += r < 4;
    }
    // Counts the walk down; without it the first walk would never end and no further one could
    // start.
    moveActors(w.g);
  }
  EXPECT_GT(starts, 5);
}

// Here the first draw has 35 outcomes, four of which start a walk. Only then comes a second draw
// for the length: 0, 1 or 2 gives 8, 16 or 24 steps.
TEST(Behaviours, RandomStartsWalksOf8To24Steps) {
  Crowd w;
  w.actor(3).mode = fixedText<6>("random");
  int starts = 0;
  for (int frame = 0; frame < 3000; ++frame) {
    Actor& a = w.actor(3);
    const bool idle = a.moveX == 0 && a.moveY == 0;
    updateBehaviours(w.g);
    if (idle) {
      const int r = w.predict(35);
      // The second predict must stay inside the condition, since the game draws a length only when
      // a walk starts.
      const int length = r < 4 ? 8 + 8 * w.predict(3) : 0;
      ASSERT_EQ(a.moveX, r == 0 ? length : r == 1 ? -length : 0) << "frame " << frame;
      ASSERT_EQ(a.moveY, r == 2 ? length : r == 3 ? -length : 0) << "frame " << frame;
      starts += r < 4;
    }
    moveActors(w.g);
  }
  EXPECT_GT(starts, 20);
}

// Mode names must match in full and in case, so "Follow" and "circl" count as unknown.
TEST(Behaviours, OtherModesDoNothing) {
  Crowd w;
  const char* modes[] = {"ghost", "", "Follow", "circl"};
  for (int i = 1; i < 5; ++i) {
    w.actor(i).mode = fixedText<6>(modes[i - 1]);
    w.actor(i).moveX = 3;
  }
  updateBehaviours(w.g);
  for (int i = 1; i < 5; ++i) EXPECT_EQ(w.actor(i).moveX, 3);
  EXPECT_EQ(w.twin.randomUnit(), w.game.platform->randomUnit());  // no number was drawn
}

struct AvoidCase {
  const char* label;
  int avoidance;
  int offX, offY;  // the actor's tile relative to the player's
  int wantX, wantY;
};

// Within two tiles on both axes the move is the tile offset times the avoidance: 1 flees and -1
// approaches, so offset (2, -1) with -1 gives (-2, 1).
class BehaviourAvoidance : public ::testing::TestWithParam<AvoidCase> {};

TEST_P(BehaviourAvoidance, OverridesWithinTwoTiles) {
  const AvoidCase& c = GetParam();
  Crowd w;
  w.actor(4).mode = fixedText<6>("follow");  // avoidance wins over any behaviour
  w.actor(4).avoidance = static_cast<int16_t>(c.avoidance);
  // The player is at pixel 8 of its tile, so adding 3 and 4 gives 11 and 12: still the intended
  // tile, while showing that pixels do not count.
  w.placeAt(4, 200 + 16 * c.offX + 3, 200 + 16 * c.offY + 4);  // inside the tile
  updateBehaviours(w.g);
  EXPECT_EQ(w.actor(4).moveX, c.wantX);
  EXPECT_EQ(w.actor(4).moveY, c.wantY);
}

// The fallback cases aim at (200, 186). For threeAway the actor is at (251, 204), so -51 becomes
// -50 and Y is -18.
INSTANTIATE_TEST_SUITE_P(
    Cases, BehaviourAvoidance,
    ::testing::Values(AvoidCase{"fleeRight", 1, 2, 0, 2, 0}, AvoidCase{"fleeCorner", 1, -2, 2, -2, 2},
                      AvoidCase{"approach", -1, 2, -1, -2, 1}, AvoidCase{"sameTile", 1, 0, 0, 0, 0},
                      // Out of reach: the follower's own aim (player facing down, 14 above it).
                      AvoidCase{"threeAway", 1, 3, 0, -50, -18}, AvoidCase{"threeBelow", -1, 0, 3, -2, -66},
                      AvoidCase{"otherValuesDoNothing", 2, 1, 0, -18, -18}),
    test::ByLabel());

// Each update sets the count back to 2 before moveActors takes one pixel off the way, so the walk
// goes on without a pause.
TEST(Behaviours, FleeingActorKeepsSteppingUntilThreeTilesAway) {
  Crowd w;
  w.actor(3).mode = fixedText<6>("random");
  w.actor(3).avoidance = 1;
  w.placeAt(3, 200 + 32, 200);
  int frames = 0;
  while (w.actor(3).tileX - w.actor(0).tileX <= 2) {
    updateBehaviours(w.g);
    ASSERT_EQ(w.actor(3).moveX, 2);
    ASSERT_EQ(w.actor(3).moveY, 0);
    moveActors(w.g);
    ASSERT_LT(++frames, 100);
  }
  EXPECT_EQ(frames, 8);  // from X 232 to 240, the first pixel of the third tile
}

struct TalkCase {
  const char* label;
  int playerDirection;
  int offX, offY;  // actor 2 relative to the player, in pixels
  bool found;
  int wantDirection;  // actor 2's new facing when found
};

// The actor must be ahead of the player by less than 24 pixels and at most 16 to the side. One
// level with the player or behind is not found.
class TalkTarget : public ::testing::TestWithParam<TalkCase> {};

TEST_P(TalkTarget, FacingTests) {
  const TalkCase& c = GetParam();
  Crowd w;
  w.actor(0).direction = static_cast<int16_t>(c.playerDirection);
  w.placeAt(2, 200 + c.offX, 200 + c.offY);
  // Neither 7 here nor 4 below is an expected result, so both show whether the call left the
  // values alone.
  w.actor(2).direction = 7;
  w.g.talkTarget = 4;
  findTalkTarget(w.g);
  EXPECT_EQ(w.g.talkTarget, c.found ? 2 : 4);
  EXPECT_EQ(w.actor(2).direction, c.found ? c.wantDirection : 7);
}

// When found is false the last field is not used.
INSTANTIATE_TEST_SUITE_P(Cases, TalkTarget,
                         ::testing::Values(TalkCase{"right16", kRight, 16, 0, true, kLeft},
                                           TalkCase{"right24", kRight, 24, 0, false, 0},
                                           TalkCase{"right23", kRight, 23, 0, true, kLeft},
                                           TalkCase{"rightSameX", kRight, 0, 0, false, 0},
                                           TalkCase{"rightRowEdge", kRight, 10, 16, true, kLeft},
                                           TalkCase{"rightRowOff", kRight, 10, -17, false, 0},
                                           TalkCase{"rightBehind", kRight, -10, 0, false, 0},
                                           TalkCase{"left16", kLeft, -16, 0, true, kRight},
                                           TalkCase{"left24", kLeft, -24, 0, false, 0},
                                           TalkCase{"downSide16", kDown, 16, 16, true, kUp},
                                           TalkCase{"downSide17", kDown, -17, 16, false, 0},
                                           TalkCase{"down23", kDown, 0, 23, true, kUp},
                                           TalkCase{"up", kUp, -16, -20, true, kDown},
                                           TalkCase{"up24", kUp, 0, -24, false, 0}),
                         test::ByLabel());

// Actor 1 is nearer, at 10 pixels against 12, yet actor 3 wins by its index. Actor 4 is 100 pixels
// away and keeps facing down.
TEST(Behaviours, EveryoneInFrontTurnsAndTheHighestIndexIsTarget) {
  Crowd w;
  w.actor(0).direction = kRight;
  w.placeAt(1, 210, 200);
  w.placeAt(3, 212, 205);
  w.placeAt(4, 300, 200);
  w.actor(3).mode = fixedText<6>("ghost");  // mode does not matter
  findTalkTarget(w.g);
  EXPECT_EQ(w.g.talkTarget, 3);
  EXPECT_EQ(w.actor(1).direction, kLeft);
  EXPECT_EQ(w.actor(3).direction, kLeft);
  EXPECT_EQ(w.actor(4).direction, kDown);
}

// Actor 5 stands 10 pixels ahead, well within reach, so its index alone keeps it from being
// chosen.
TEST(Behaviours, ActorsBeyondActorCountAreNotTalkedTo) {
  Crowd w;
  w.actor(0).direction = kRight;
  w.placeAt(5, 210, 200);
  findTalkTarget(w.g);
  EXPECT_EQ(w.g.talkTarget, 0);
}

}  // namespace
}  // namespace qm
