/*
 * Checks drawOverlay by replaying its particle steps on a copy, with random numbers from a second
 * platform of the same seed. The replay must draw in the same order as the game, or all later
 * numbers differ. Further tests check the off state and the limits of placing and falling.
 */
#include "world/overlay.h"

#include <gtest/gtest.h>

#include "platform/platform.h"
#include "support/temp_game.h"

namespace qm {
namespace {

using test::HeadlessGame;

constexpr uint64_t kSeed = 4242;

// The game comes first because g and twin are built from it.
struct Rain {
  HeadlessGame game{{}, kSeed};
  GameState& g = game.g();
  HeadlessPlatform twin{GameFiles(game.dir.path()), kSeed};  // predicts the game's random numbers
  int predict(int n) { return static_cast<int>(n * twin.randomUnit()); }
};

TEST(Overlay, OffWhileColourIsZero) {
  Rain r;
  drawOverlay(r.g);
  EXPECT_EQ(r.g.frameBuffer, Screen{});
  EXPECT_EQ(r.g.overlayParticles[0].y, 0);
  EXPECT_EQ(r.twin.randomUnit(), r.game.platform->randomUnit());  // nothing drawn from the generator
}

// The documented steps replayed on a copy of the particles, with the twin's numbers.
TEST(Overlay, ParticlesFallLeftAndArePlacedAnew) {
  Rain r;
  r.g.overlayColour = 15;
  std::array<ParticlePoint, 300> expected = r.g.overlayParticles;
  int placedAtTop = 0, placedAtRight = 0;
  for (int frame = 0; frame < 400; ++frame) {
    r.g.frameBuffer.fill(0);
    drawOverlay(r.g);
    Screen want{};
    for (int p = 0; p < 100; ++p) {
      ParticlePoint& q = expected[static_cast<size_t>(p)];
      // A y of 0 marks a particle not yet placed; above 198 it has reached the bottom.
      if (q.y > 198 || q.y == 0) {
        q.x = static_cast<int16_t>(r.predict(500));
        // Of the 500 possible values, 320 to 499 are moved to the right edge at any height, and
        // the rest start near the top.
        if (q.x > 319) {
          q.x = 319;
          q.y = static_cast<int16_t>(r.predict(199) + 1);
          ++placedAtRight;
        } else {
          q.y = static_cast<int16_t>(r.predict(19) + 1);
          ++placedAtTop;
        }
      }
      // The declarators are evaluated left to right, so the fall is drawn before the drift.
      const int dy = r.predict(7) + 1, dx = r.predict(7) + 1;
      ASSERT_GE(dy, 1);
      ASSERT_LE(dx, 7);
      q.y = static_cast<int16_t>(q.y + dy);
      q.x = static_cast<int16_t>(q.x - dx);
      // A particle off the screen is not drawn but keeps moving until its y asks for a new place.
      if (q.x >= 0 && q.x < 320 && q.y >= 0 && q.y < 200) want[static_cast<size_t>(q.x + 320 * q.y)] = 15;
    }
    for (size_t p = 0; p < expected.size(); ++p) {
      ASSERT_EQ(r.g.overlayParticles[p].x, expected[p].x) << "frame " << frame << " particle " << p;
      ASSERT_EQ(r.g.overlayParticles[p].y, expected[p].y) << "frame " << frame << " particle " << p;
    }
    ASSERT_EQ(r.g.frameBuffer, want) << "frame " << frame;
  }
  EXPECT_GT(placedAtTop + placedAtRight, 100);
  EXPECT_GT(placedAtTop, placedAtRight);  // about 64 % start at the top
  EXPECT_EQ(r.g.overlayParticles[100].y, 0);  // only the first 100 are used
}

TEST(Overlay, FirstFramePlacesEveryParticleAnew) {
  Rain r;
  r.g.overlayColour = 9;
  drawOverlay(r.g);
  for (int p = 0; p < 100; ++p) {
    const ParticlePoint q = r.g.overlayParticles[static_cast<size_t>(p)];
    // Placing gives y 1 to 199 and x 0 to 319; the first move then adds 1 to 7 to y and takes 1 to
    // 7 from x.
    EXPECT_GE(q.y, 2);
    EXPECT_LE(q.y, 206);
    EXPECT_LE(q.x, 318);
    EXPECT_GE(q.x, -7);
  }
}

TEST(Overlay, ParticleAtTheBottomIsDrawnThereThenPlacedAnew) {
  Rain r;
  r.g.overlayColour = 9;
  for (ParticlePoint& q : r.g.overlayParticles) q = {100, 198};  // not placed anew: falls to 199..205
  drawOverlay(r.g);
  for (int p = 0; p < 100; ++p) EXPECT_GT(r.g.overlayParticles[static_cast<size_t>(p)].y, 198);
  int drawn = 0;
  for (int x = 0; x < 320; ++x) drawn += r.g.frameBuffer[static_cast<size_t>(x + 320 * 199)] == 9;
  EXPECT_GT(drawn, 0);  // those that landed on 199
  // Every particle fell at least one row from 198, so the rows above 199 stay empty.
  for (int y = 0; y < 199; ++y)
    for (int x = 0; x < 320; ++x) ASSERT_EQ(r.g.frameBuffer[static_cast<size_t>(x + 320 * y)], 0);
  drawOverlay(r.g);
  for (int p = 0; p < 100; ++p) EXPECT_LE(r.g.overlayParticles[static_cast<size_t>(p)].y, 206);
}

}  // namespace
}  // namespace qm
