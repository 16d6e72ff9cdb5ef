#include "world/render.h"

#include <gtest/gtest.h>

#include <random>

#include "oracles/literal_world.h"
#include "support/case_names.h"
#include "support/temp_game.h"

namespace qm {
namespace {

using test::HeadlessGame;

uint8_t* slot(std::span<uint8_t> table, int index) { return table.data() + static_cast<size_t>(index) * kTileBlockBytes; }

void writeHeader(uint8_t* block, int w, int h) {
  block[0] = static_cast<uint8_t>((w * 8) & 0xFF);
  block[1] = static_cast<uint8_t>((w * 8) >> 8);
  block[2] = static_cast<uint8_t>(h);
  block[3] = 0;
}

// A 16x16 block whose pixel (c, r) is colour(c, r).
template <typename F>
void paintTile(uint8_t* block, F colour) {
  writeHeader(block, 16, 16);
  for (int r = 0; r < 16; ++r)
    for (int c = 0; c < 16; ++c) block[4 + r * 16 + c] = static_cast<uint8_t>(colour(c, r));
}

uint8_t pixel(const GameState& g, int x, int y) { return g.frameBuffer[static_cast<size_t>(x + 320 * y)]; }

void fillLayer(TileMap& map, int layer, uint8_t v) {
  for (int x = 0; x < 100; ++x)
    for (int y = 0; y < 100; ++y) map.at(x, y, layer) = v;
}

struct CameraCase {
  const char* label;
  int cameraX, cameraY, pixelX, pixelY;
  int wantX, wantY, wantScrollX, wantScrollY;
};

class RenderCamera : public ::testing::TestWithParam<CameraCase> {};

TEST_P(RenderCamera, ClampsAndScrolls) {
  const CameraCase& c = GetParam();
  HeadlessGame game;
  GameState& g = game.g();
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

// A small world: solid tiles, one holed tile, a roof tile and four characters.
struct FixtureWorld {
  HeadlessGame game;
  GameState& g = game.g();
  FixtureWorld() {
    paintTile(slot(g.mapTiles, 1), [](int, int) { return 11; });
    paintTile(slot(g.mapTiles, 2), [](int c, int r) { return (c + r) % 2 ? 22 : 0; });  // holes of colour 0
    paintTile(slot(g.mapTiles, 3), [](int, int) { return 33; });
    paintTile(slot(g.mapTiles, 125), [](int c, int) { return 40 + c; });
    g.keyColour = 200;
    for (size_t k = 0; k < g.walkFrames.size(); ++k) g.walkFrames[k].fill(static_cast<uint8_t>(k));
    for (int sheet = 0; sheet < 7; ++sheet)
      for (int frame = 0; frame < 36; ++frame)
        paintTile(slot(g.characterFrames, sheet * 36 + frame), [&](int c, int r) {
          return r < 2 || c < 2 ? 200 : 100 + sheet * 12 + frame % 12;  // a keyed border of two pixels
        });
    fillLayer(g.tileMap, 0, 1);
    fillLayer(g.tileMap, 1, 255);
    fillLayer(g.tileMap, 2, 255);
    g.tileMap.at(3, 2, 1) = 2;
    g.tileMap.at(5, 2, 2) = 3;
    g.tileMap.at(9, 9, 0) = 125;
    g.tileMap.at(9, 8, 0) = 130;  // names no tile: nothing drawn
    g.tileMap.at(9, 7, 0) = 255;
    g.tileMap.at(6, 6, 3) = 1;
    Actor* a = g.actors.data();
    a[0].tileX = 5, a[0].tileY = 2, a[0].pixelX = 0, a[0].pixelY = 0;  // under the roof
    a[1].tileX = 7, a[1].tileY = 3, a[1].pixelX = 2, a[1].pixelY = 1, a[1].direction = kRight;
    a[2].tileX = 7, a[2].tileY = 3, a[2].pixelX = 0, a[2].pixelY = 0, a[2].walkCounter = 27;  // phase 3 shows 1
    a[3].tileX = -1, a[3].tileY = 4, a[3].pixelX = 15;  // off the map: not drawn
    a[4].tileX = 12, a[4].tileY = 5, a[4].clipFrame = 20;
    g.cameraX = -4, g.cameraY = -3;
  }
};

TEST(Render, GoldenFrameOfFixtureMap) {
  FixtureWorld w;
  GameState& g = w.g;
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
  GameState& g = w.g;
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
  GameState& g = w.g;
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
  auto pick = [&rng](int lo, int hi) { return lo + static_cast<int>(rng() % static_cast<unsigned>(hi - lo + 1)); };
  HeadlessGame game;
  GameState& g = game.g();
  for (int trial = 0; trial < 90; ++trial) {
    for (uint8_t& b : g.mapTiles) b = static_cast<uint8_t>(pick(0, 3) == 0 ? 0 : pick(0, 255));
    for (uint8_t& b : g.characterFrames) b = static_cast<uint8_t>(pick(0, 7));
    for (int v = 0; v < 128; ++v) writeHeader(slot(g.mapTiles, v), 16, 16);
    for (int f = 0; f < 252; ++f) writeHeader(slot(g.characterFrames, f), 16, 16);
    writeHeader(slot(g.mapTiles, 126), 0, 0);  // an empty slot
    if (trial % 3 == 0) {                      // blocks of other shapes
      writeHeader(slot(g.mapTiles, 4), 8, 24);
      writeHeader(slot(g.characterFrames, 7), 20, 12);
    }
    for (uint8_t& c : g.tileMap.cells) c = static_cast<uint8_t>(pick(0, 5) == 0 ? 255 : pick(0, 255));
    for (auto& row : g.walkFrames)
      for (uint8_t& f : row) f = static_cast<uint8_t>(pick(0, 40));
    g.actorCount = static_cast<int16_t>(pick(0, 16));
    g.cameraX = static_cast<int16_t>(pick(-5, 95));
    g.cameraY = static_cast<int16_t>(pick(-5, 95));
    // Now and then a scroll beyond 0..15 leaves screen rows that no row of cells covers.
    const bool oddScroll = trial % 4 == 1;
    if (oddScroll) g.cameraY = static_cast<int16_t>(pick(0, 1) ? 0 : pick(1, 86));
    for (Actor& a : g.actors) {
      a.tileX = static_cast<int16_t>(std::clamp(g.cameraX + pick(-3, 23), -2, 101));
      a.tileY = static_cast<int16_t>(std::clamp(g.cameraY + pick(-3, 16), -2, 101));
      const bool odd = pick(0, 5) == 0;  // offsets beyond 0..15 are possible with large speeds
      a.pixelX = static_cast<int16_t>(odd ? pick(-40, 40) : pick(0, 15));
      a.pixelY = static_cast<int16_t>(odd ? pick(-40, 40) : pick(0, 15));
      a.clipFrame = static_cast<int16_t>(pick(0, 2) == 0 ? pick(-2, 40) : -1);
      a.sheet = static_cast<int16_t>(pick(0, 7));
      a.direction = static_cast<int16_t>(pick(0, 4));
      a.walkCounter = static_cast<int16_t>(pick(0, 33));
    }
    if (oddScroll) g.actors[0].pixelY = static_cast<int16_t>(pick(-40, 40));
    g.keyColour = static_cast<int16_t>(pick(0, 7));
    g.editorMode = static_cast<int16_t>(pick(0, 1));
    g.dottedPlayer = static_cast<int16_t>(pick(0, 3) == 0);
    g.cameraLocked = static_cast<int16_t>(!oddScroll && pick(0, 3) == 0);
    for (uint8_t& b : g.frameBuffer) b = static_cast<uint8_t>(pick(0, 255));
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
