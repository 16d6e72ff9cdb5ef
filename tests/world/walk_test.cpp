// A player walking a map read from its file: keys, behaviours, movement,
// walls, camera and drawing working together pass after pass.
#include <gtest/gtest.h>

#include <string>

#include "gfx/frame_library.h"
#include "input/keyboard.h"
#include "play/dispatch.h"
#include "support/temp_game.h"
#include "world/behaviours.h"
#include "world/movement.h"
#include "world/render.h"
#include "world/tile_map.h"

namespace qm {
namespace {

void pass(Game& g) {
  dispatchKeys(g);
  updateBehaviours(g);
  moveActors(g);
  clearFrame(g.frameBuffer, 0);
  drawWorld(g);
  copyFrame(g.frameBuffer, g.run.platform->videoMemory());
  waitForVerticalRetrace(g);
}

TEST(Walk, PlayerWalksRightUntilTheWallWithTheFollowerBehind) {
  test::HeadlessGame game;
  Game& g = game.g();
  // Ground everywhere, a wall down column 8 and nothing above the characters.
  std::string map;
  for (int k = 0; k < kMapCells; ++k) {
    const MapCell c = mapCellOfNumber(k);
    const int v = c.layer == 0 ? 1 : c.layer == 3 ? (c.x == 8 ? 1 : 0) : 255;
    map += " " + std::to_string(v) + " \r\n";
  }
  game.dir.write(kMapFileName, map);
  loadMap(g);
  uint8_t* ground = &g.mapTiles[kTileBlockBytes];  // tile 1
  ground[0] = 128, ground[2] = 16;
  std::fill_n(ground + 4, 256, uint8_t{7});
  for (int f = 0; f < 252; ++f) {
    uint8_t* block = &g.characterFrames[static_cast<size_t>(f) * kTileBlockBytes];
    block[0] = 128, block[2] = 16;
    std::fill_n(block + 4, 256, static_cast<uint8_t>(50 + f / 36));  // one colour per sheet
  }
  g.keyColour = 255;
  for (size_t k = 0; k < g.walkFrames.size(); ++k) g.walkFrames[k].fill(static_cast<uint8_t>(k));
  for (int i = 2; i < 5; ++i) g.actors[static_cast<size_t>(i)].mode = {};  // only the player and the follower move
  installKeyboardHandler(g);
  game.platform->queueKeys({{0.0, kKeyRight}});

  for (int p = 0; p < 150; ++p) pass(g);

  const Actor& player = g.actors[0];
  EXPECT_EQ(player.tileX, 7);  // its box reaches 4 pixels into the wall's column
  EXPECT_EQ(player.pixelX, 4);
  EXPECT_EQ(player.tileY, 6);
  EXPECT_EQ(player.direction, kRight);
  // The follower came from the right, through the wall column it may enter up to 12.
  EXPECT_EQ(g.actors[1].tileX, 8);
  EXPECT_EQ(g.actors[1].pixelX, 12);
  EXPECT_EQ(g.cameraX, 0);
  EXPECT_EQ(g.cameraY, 1);
  const Screen& screen = g.run.platform->videoMemory();
  const int sx = 7 * 16 + 4, sy = (6 - 1) * 16 - 6;
  EXPECT_EQ(screen[static_cast<size_t>(sx + 1 + 320 * (sy + 1))], 50);       // the player, sheet 0
  EXPECT_EQ(screen[static_cast<size_t>(sx + 24 + 1 + 320 * (sy + 1))], 51);  // the follower, sheet 1
  EXPECT_EQ(screen[static_cast<size_t>(5 + 320 * 5)], 7);                    // the ground

  // Release: the player stops.
  game.platform->queueKeys({{game.platform->clock().ms() + 0.5, kKeyRight | 0x80}});
  pass(g);
  const int16_t x = player.pixelX;
  for (int p = 0; p < 5; ++p) pass(g);
  EXPECT_EQ(player.pixelX, x);
  EXPECT_EQ(player.moveX, 0);
}

}  // namespace
}  // namespace qm
