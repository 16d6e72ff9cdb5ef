#pragma once
// Worlds to draw, made from code: painted tile and frame blocks, the small
// fixture map of the render tests, and random worlds.
#include <cstdint>
#include <random>
#include <span>

#include "core/run_context.h"
#include "support/temp_game.h"

namespace qm::test {

uint8_t* blockSlot(std::span<uint8_t> table, int index);
void writeBlockHeader(uint8_t* block, int w, int h);

// A 16x16 block whose pixel (c, r) is colour(c, r).
template <typename F>
void paintTile(uint8_t* block, F colour) {
  writeBlockHeader(block, 16, 16);
  for (int r = 0; r < 16; ++r)
    for (int c = 0; c < 16; ++c) block[4 + r * 16 + c] = static_cast<uint8_t>(colour(c, r));
}

void fillLayer(TileMap& map, int layer, uint8_t v);

// A small world: solid tiles, one holed tile, a roof tile and four characters.
struct FixtureWorld {
  FixtureWorld();
  HeadlessGame game;
  Game& g = game.g();
};

// A number in lo..hi.
int pick(std::mt19937& rng, int lo, int hi);

// Everything the world drawing reads, at random: blocks (some of other
// shapes on every third trial), cells, walk frames, characters, camera,
// scroll, modes and the frame underneath.
void randomWorld(Game& g, std::mt19937& rng, int trial);

}  // namespace qm::test
