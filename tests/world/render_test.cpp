#include "world/render.h"

#include <gtest/gtest.h>

#include <random>

#include "oracles/literal_world.h"
#include "support/case_names.h"
#include "support/temp_game.h"
#include "support/world_fixture.h"

namespace qm {
namespace {

using test::FixtureWorld;
using test::HeadlessGame;

uint8_t pixel(const GameState& g, int x, int y) { return g.frameBuffer[static_cast<size_t>(x + 320 * y)]; }

struct CameraCase {
  const char* label;
  int cameraX, cameraY, pixelX, pixelY;
  int wantX, wantY, wantScrollX, wantScrollY;
};

class RenderCamera : public ::testing::TestWithParam<CameraCase> {};

TEST_P(RenderCamera, ClampsAndScrolls) {
  const CameraCase& c = GetParam();
  HeadlessGame game;
  Game& g = game.g();
  g.cameraX = static_cast<int16_t>(c.cameraX);
  g.cameraY = static_cast<int16_t>(c.cameraY);
  g.actors[0].pixelX = static_cast<int16_t>(c.pixelX);
  g.actors[0].pixelY = static_cast<int16_t>(c.pixelY);
  drawWorld(g);
  EXPECT_EQ(g.cameraX, c.wantX);
  EXPECT_EQ(g.cameraY, c.wantY);
  EXPECT_EQ(g.scrollX, c.wantScrollX);
  EXPECT_EQ(g.scrollY, c.wantScrollY);
}

INSTANTIATE_TEST_SUITE_P(Cases, RenderCamera,
                         ::testing::Values(CameraCase{"belowZeroClampsToZero", -7, 1, 0, 5, 0, 1, 0, 5},
                                           CameraCase{"pastTheEndClampsTo80And87", 86, 93, 3, 4, 80, 87, 0, 0},
                                           CameraCase{"zeroKeepsTheScroll", 0, 0, 7, 9, 0, 0, 7, 9},
                                           CameraCase{"eightyZeroesTheScroll", 80, 86, 7, 9, 80, 86, 0, 9},
                                           CameraCase{"eightySevenZeroesTheScroll", 79, 87, 7, 9, 79, 87, 7, 0},
                                           CameraCase{"rowBelowZero", 40, -1, 3, 3, 40, 0, 3, 0},
                                           CameraCase{"farOutsideBothWays", -300, 300, 1, 1, 0, 87, 0, 0}),
                         test::ByLabel());

TEST(Render, GoldenFrameOfFixtureMap) {
  FixtureWorld w;
  Game& g = w.g;
  GameState literal = g;
  drawWorld(g);
  oracle::drawWorldLiteral(literal);
  ASSERT_EQ(g.frameBuffer, literal.frameBuffer);

  EXPECT_EQ(pixel(g, 0, 0), 11);                                 // layer 0
  EXPECT_EQ(pixel(g, 3 * 16 + 1, 2 * 16), 22);                   // layer 1
  EXPECT_EQ(pixel(g, 3 * 16, 2 * 16), 11);                       // through its hole
  EXPECT_EQ(pixel(g, 5 * 16 + 8, 2 * 16 + 4), 33);               // the roof covers the player
  EXPECT_EQ(pixel(g, 5 * 16 + 8, 2 * 16 - 3), 100 + 0);          // the player's head shows above it
  EXPECT_EQ(pixel(g, 5 * 16 + 8, 2 * 16 - 5), 11);               // keyed rows let the ground through
  EXPECT_EQ(pixel(g, 7 * 16 + 4, 3 * 16 + 1 - 6 + 2), 100 + 12 + 3);   // actor 1, facing right, on top of actor 2
  EXPECT_EQ(pixel(g, 7 * 16 + 2, 3 * 16 - 6 + 2), 100 + 24 + 1);   // actor 2 where actor 1 is keyed
  EXPECT_EQ(pixel(g, 5, 4 * 16 + 5), 11);                        // actor 3 is off the map
  EXPECT_EQ(pixel(g, 12 * 16 + 5, 5 * 16 - 6 + 5), 100 + 48 + 8);  // actor 4 shows clip frame 20 of sheet 4
  EXPECT_EQ(pixel(g, 9 * 16 + 7, 9 * 16), 47);                   // tile 125
  EXPECT_EQ(pixel(g, 9 * 16 + 7, 8 * 16 + 3), 0);                // value 130 draws nothing
  EXPECT_EQ(pixel(g, 9 * 16 + 7, 7 * 16 + 3), 0);                // nor does 255
  EXPECT_EQ(pixel(g, 6 * 16 + 8, 6 * 16 + 8), 11);               // no wall dot outside the editor
}

TEST(Render, EditorDotsWallsAndDottedPlayerIsALattice) {
  FixtureWorld w;
  Game& g = w.g;
  g.editorMode = 1;
  g.dottedPlayer = 1;
  g.actors[0].pixelX = 3;  // the lattice ignores the player's offsets
  g.cameraX = 0, g.cameraY = 0;
  GameState literal = g;
  drawWorld(g);
  oracle::drawWorldLiteral(literal);
  ASSERT_EQ(g.frameBuffer, literal.frameBuffer);
  EXPECT_EQ(pixel(g, 6 * 16 + 8 - 3, 6 * 16 + 8), 200);
  EXPECT_EQ(pixel(g, 6 * 16 + 9 - 3, 6 * 16 + 8), 11);
  // The lattice lies below the roof: only the roof shows on the player's cell.
  g.tileMap.at(5, 2, 2) = 255;
  drawWorld(g);
  EXPECT_EQ(pixel(g, 5 * 16 - 3, 2 * 16), 200);
  EXPECT_EQ(pixel(g, 5 * 16 + 14 - 3, 2 * 16 + 14), 200);
  EXPECT_EQ(pixel(g, 5 * 16 + 15 - 3, 2 * 16 + 14), 11);
}

TEST(Render, MapCornerLandsOnScreenEdges) {
  FixtureWorld w;
  Game& g = w.g;
  g.tileMap.at(99, 99, 0) = 125;
  g.cameraX = 86, g.cameraY = 93;
  g.actors[0].pixelX = 5;
  drawWorld(g);
  EXPECT_EQ(pixel(g, 319, 192), 40 + 15);  // column 99 ends at the right edge, row 99 starts at 192
  EXPECT_EQ(pixel(g, 304, 192), 40);
  EXPECT_EQ(pixel(g, 304, 191), 11);
}

// Random worlds: the fast drawing equals the literal one, byte for byte.
TEST(Render, MatchesLiteralOnRandomWorlds) {
  std::mt19937 rng(77);
  HeadlessGame game;
  Game& g = game.g();
  for (int trial = 0; trial < 90; ++trial) {
    test::randomWorld(g, rng, trial);
    GameState literal = g;
    drawWorld(g);
    oracle::drawWorldLiteral(literal);
    ASSERT_EQ(g.frameBuffer, literal.frameBuffer) << "trial " << trial;
    ASSERT_EQ(g.cameraX, literal.cameraX);
    ASSERT_EQ(g.cameraY, literal.cameraY);
    ASSERT_EQ(g.scrollX, literal.scrollX);
    ASSERT_EQ(g.scrollY, literal.scrollY);
  }
}

}  // namespace
}  // namespace qm
