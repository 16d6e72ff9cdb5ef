/*
 * Fills a game state with worlds to draw. FixtureWorld makes a fixed one whose colours tell which
 * tile or frame a pixel came from; randomWorld takes its values from the generator it is given.
 * Both reach a block in the tables through blockSlot, and a block is a header of four bytes
 * followed by its pixels row by row. The order of the pick calls is part of a random world: adding
 * or moving one changes the values after it for the same seed.
 */
#include "support/world_fixture.h"

#include <algorithm>

namespace qm::test {

// The index is not checked, so it must lie within the table.
uint8_t* blockSlot(std::span<uint8_t> table, int index) {
  return table.data() + static_cast<size_t>(index) * kTileBlockBytes;
}

void writeBlockHeader(uint8_t* block, int w, int h) {
  // The width is stored times eight, low byte first: 16 gives 128 and 0, while 40 gives 320,
  // stored as 64 and 1. The height has a single byte.
  block[0] = static_cast<uint8_t>((w * 8) & 0xFF);
  block[1] = static_cast<uint8_t>((w * 8) >> 8);
  block[2] = static_cast<uint8_t>(h);
  block[3] = 0;
}

void fillLayer(TileMap& map, int layer, uint8_t v) {
  for (int x = 0; x < 100; ++x)
    for (int y = 0; y < 100; ++y) map.at(x, y, layer) = v;
}

FixtureWorld::FixtureWorld() {
  paintTile(blockSlot(g.mapTiles, 1), [](int, int) { return 11; });
  paintTile(blockSlot(g.mapTiles, 2), [](int c, int r) { return (c + r) % 2 ? 22 : 0; });  // holes of colour 0
  paintTile(blockSlot(g.mapTiles, 3), [](int, int) { return 33; });
  // The columns have colours 40 to 55, so a shifted or mirrored drawing can be told from a right
  // one.
  paintTile(blockSlot(g.mapTiles, 125), [](int c, int) { return 40 + c; });
  g.keyColour = 200;
  // Each row holds its own index throughout, so the frame shown tells which row was read.
  for (size_t k = 0; k < g.walkFrames.size(); ++k) g.walkFrames[k].fill(static_cast<uint8_t>(k));
  for (int sheet = 0; sheet < 7; ++sheet)
    for (int frame = 0; frame < 36; ++frame)
      paintTile(blockSlot(g.characterFrames, sheet * 36 + frame), [&](int c, int r) {
        // 200 is the key colour set above. Inside the border, sheet 2 with frame 14 gives 100 + 24
        // + 2 = 126; frames twelve apart look alike. The highest is 100 + 72 + 11 = 183, so no
        // inner pixel takes the key colour.
        return r < 2 || c < 2 ? 200 : 100 + sheet * 12 + frame % 12;  // a keyed border of two pixels
      });
  // Layer 0 is tile 1 everywhere; layers 1 and 2 start with 255, so only the cells set below name
  // a painted tile there.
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
  // The view begins to the left of the map and above it, so drawing has to cope with cells of
  // negative coordinates.
  g.cameraX = -4, g.cameraY = -3;
}

// Both ends can come up: 0..3 takes rng() % 4. lo must not be above hi. The plain remainder gives
// the same numbers with every standard library, which uniform_int_distribution does not promise.
int pick(std::mt19937& rng, int lo, int hi) { return lo + static_cast<int>(rng() % static_cast<unsigned>(hi - lo + 1)); }

void randomWorld(Game& g, std::mt19937& rng, int trial) {
  for (uint8_t& b : g.mapTiles) b = static_cast<uint8_t>(pick(rng, 0, 3) == 0 ? 0 : pick(rng, 0, 255));
  // Colours 0 to 7 are also the range of the key colour below, so keyed pixels are frequent.
  for (uint8_t& b : g.characterFrames) b = static_cast<uint8_t>(pick(rng, 0, 7));
  // The random bytes above went over the headers too, so these must be written afterwards.
  for (int v = 0; v < 128; ++v) writeBlockHeader(blockSlot(g.mapTiles, v), 16, 16);
  for (int f = 0; f < 252; ++f) writeBlockHeader(blockSlot(g.characterFrames, f), 16, 16);
  writeBlockHeader(blockSlot(g.mapTiles, 126), 0, 0);  // an empty slot
  // Both shapes fit the room of a 16x16 block, 256 pixels: 8 x 24 is 192 and 20 x 12 is 240.
  if (trial % 3 == 0) {                                  // blocks of other shapes
    writeBlockHeader(blockSlot(g.mapTiles, 4), 8, 24);
    writeBlockHeader(blockSlot(g.characterFrames, 7), 20, 12);
  }
  for (uint8_t& c : g.tileMap.cells) c = static_cast<uint8_t>(pick(rng, 0, 5) == 0 ? 255 : pick(rng, 0, 255));
  for (auto& row : g.walkFrames)
    for (uint8_t& f : row) f = static_cast<uint8_t>(pick(rng, 0, 40));
  g.actorCount = static_cast<int16_t>(pick(rng, 0, 16));
  g.cameraX = static_cast<int16_t>(pick(rng, -5, 95));
  g.cameraY = static_cast<int16_t>(pick(rng, -5, 95));
  // Now and then a scroll beyond 0..15 leaves screen rows that no row of cells covers.
  const bool oddScroll = trial % 4 == 1;
  // Replaces the row drawn above: about half of these trials have the camera at the map's top
  // edge, the others at 1 to 86.
  if (oddScroll) g.cameraY = static_cast<int16_t>(pick(rng, 0, 1) ? 0 : pick(rng, 1, 86));
  for (Actor& a : g.actors) {
    // Placed from the camera, so that many characters come near the view, then held to at most two
    // cells off the map: with the camera at 95, a pick of 10 gives 101, not 105.
    a.tileX = static_cast<int16_t>(std::clamp(g.cameraX + pick(rng, -3, 23), -2, 101));
    a.tileY = static_cast<int16_t>(std::clamp(g.cameraY + pick(rng, -3, 16), -2, 101));
    const bool odd = pick(rng, 0, 5) == 0;  // offsets beyond 0..15 are possible with large speeds
    a.pixelX = static_cast<int16_t>(odd ? pick(rng, -40, 40) : pick(rng, 0, 15));
    a.pixelY = static_cast<int16_t>(odd ? pick(rng, -40, 40) : pick(rng, 0, 15));
    // About two thirds get -1; the others get a number from -2 to 40.
    a.clipFrame = static_cast<int16_t>(pick(rng, 0, 2) == 0 ? pick(rng, -2, 40) : -1);
    a.sheet = static_cast<int16_t>(pick(rng, 0, 7));
    a.direction = static_cast<int16_t>(pick(rng, 0, 4));
    a.walkCounter = static_cast<int16_t>(pick(rng, 0, 33));
  }
  if (oddScroll) g.actors[0].pixelY = static_cast<int16_t>(pick(rng, -40, 40));
  g.keyColour = static_cast<int16_t>(pick(rng, 0, 7));
  g.editorMode = static_cast<int16_t>(pick(rng, 0, 1));
  g.dottedPlayer = static_cast<int16_t>(pick(rng, 0, 3) == 0);
  // An oddScroll trial is never locked, and the && then skips the pick as well, so the numbers
  // drawn after it differ.
  g.cameraLocked = static_cast<int16_t>(!oddScroll && pick(rng, 0, 3) == 0);
  for (uint8_t& b : g.frameBuffer) b = static_cast<uint8_t>(pick(rng, 0, 255));
}

}  // namespace qm::test
