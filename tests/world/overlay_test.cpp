#include "world/overlay.h"

#include <gtest/gtest.h>

#include <array>
#include <set>

#include "platform/platform.h"
#include "support/temp_game.h"

namespace qm {
namespace {

using test::HeadlessGame;

constexpr uint64_t kSeed = 4242;

struct Rain {
  HeadlessGame game{{}, kSeed};
  Game& g = game.g();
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

// The first two frames of seed 2, worked out by hand from its first numbers:
// u0..u7 0.903604 0.850236 0.783820 0.925317 0.252904 0.135886 0.224541 0.099650,
// u400..u403 0.916246 0.595700 0.449226 0.757273.
TEST(Overlay, FirstFramesOfAKnownSeedByHand) {
  HeadlessGame game{{}, 2};
  Game& g = game.g();
  HeadlessPlatform twin{GameFiles(game.dir.path()), 2};
  for (double u : {0.903604, 0.850236, 0.783820, 0.925317, 0.252904, 0.135886, 0.224541, 0.099650})
    ASSERT_NEAR(twin.randomUnit(), u, 1e-6);
  g.overlayColour = 15;
  struct Point {
    int x, y;
  };
  // Particle 0 enters at the right edge: x 451 -> 319, y 169 + 1, then 6 down, 7 left;
  // particle 1 near the top: x 126, y 2 + 1, then 2 down, 1 left.
  // In frame 2 they only move: 7 down and 5 left, 4 down and 6 left.
  const Point frames[2][2] = {{{312, 176}, {125, 5}}, {{307, 183}, {119, 9}}};
  for (const auto& frame : frames) {
    g.frameBuffer.fill(0);
    drawOverlay(g);
    for (size_t p = 0; p < 2; ++p) {
      SCOPED_TRACE(testing::Message() << "particle " << p);
      EXPECT_EQ(g.overlayParticles[p].x, frame[p].x);
      EXPECT_EQ(g.overlayParticles[p].y, frame[p].y);
      EXPECT_EQ(g.frameBuffer[static_cast<size_t>(frame[p].x + 320 * frame[p].y)], 15);
    }
  }
}

// Over many frames every particle moves 1 to 7 pixels down and left, or is
// placed anew where it may enter; exactly the particles on the screen show.
TEST(Overlay, ParticlesFallLeftAndArePlacedAnew) {
  Rain r;
  r.g.overlayColour = 15;
  std::set<int> downSteps, leftSteps;
  int placedAtTop = 0, placedAtRight = 0;
  for (int frame = 0; frame < 400; ++frame) {
    const std::array<ParticlePoint, 300> before = r.g.overlayParticles;
    r.g.frameBuffer.fill(0);
    drawOverlay(r.g);
    std::set<int> shown;
    for (size_t p = 0; p < 100; ++p) {
      SCOPED_TRACE(testing::Message() << "frame " << frame << " particle " << p);
      const ParticlePoint was = before[p], now = r.g.overlayParticles[p];
      if (was.y > 198 || was.y == 0) {
        const bool atTop = now.y >= 2 && now.y <= 26 && now.x >= -7 && now.x <= 318;
        const bool atRight = now.x >= 312 && now.x <= 318 && now.y >= 2 && now.y <= 206;
        ASSERT_TRUE(atTop || atRight) << now.x << "," << now.y;
        ++(atTop ? placedAtTop : placedAtRight);
      } else {
        const int down = now.y - was.y, left = was.x - now.x;
        ASSERT_GE(down, 1);
        ASSERT_LE(down, 7);
        ASSERT_GE(left, 1);
        ASSERT_LE(left, 7);
        downSteps.insert(down);
        leftSteps.insert(left);
      }
      if (now.x >= 0 && now.x < 320 && now.y >= 0 && now.y < 200) shown.insert(now.x + 320 * now.y);
    }
    for (size_t i = 0; i < r.g.frameBuffer.size(); ++i)
      ASSERT_EQ(r.g.frameBuffer[i], shown.contains(static_cast<int>(i)) ? 15 : 0) << "frame " << frame << " pixel " << i;
  }
  const std::set<int> oneToSeven = {1, 2, 3, 4, 5, 6, 7};
  EXPECT_EQ(downSteps, oneToSeven);
  EXPECT_EQ(leftSteps, oneToSeven);
  EXPECT_GT(placedAtTop + placedAtRight, 300);
  EXPECT_GT(placedAtRight, 0);
  EXPECT_GT(placedAtTop, placedAtRight);  // about 64 % start at the top
  for (size_t p = 100; p < 300; ++p) ASSERT_EQ(r.g.overlayParticles[p].y, 0);  // only the first 100 are used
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
