// drawWorld of a full screen (three tile layers, five characters) against the
// literal pixel-by-pixel drawing and against the floor of every frame: one
// clearFrame plus one copyFrame.
#include <benchmark/benchmark.h>

#include <memory>
#include <random>

#include "core/game_state.h"
#include "gfx/frame_library.h"
#include "oracles/literal_world.h"
#include "world/render.h"

namespace {

using namespace qm;

void header16(uint8_t* block) {
  block[0] = 128, block[1] = 0, block[2] = 16, block[3] = 0;
}

std::unique_ptr<GameState> fullScreenWorld() {
  auto g = std::make_unique<GameState>();
  setStartValues(*g, {});
  std::mt19937 rng(3);
  // Tiles and frames with about one transparent pixel in eight.
  for (size_t i = 0; i < g->mapTiles.size(); ++i) g->mapTiles[i] = static_cast<uint8_t>(rng() % 8 ? 1 + rng() % 255 : 0);
  for (size_t i = 0; i < g->characterFrames.size(); ++i)
    g->characterFrames[i] = static_cast<uint8_t>(rng() % 4 ? 1 + rng() % 255 : 0);
  for (int v = 0; v < 128; ++v) header16(&g->mapTiles[static_cast<size_t>(v) * kTileBlockBytes]);
  for (int f = 0; f < 252; ++f) header16(&g->characterFrames[static_cast<size_t>(f) * kTileBlockBytes]);
  for (int layer = 0; layer < 3; ++layer)
    for (int x = 0; x < 100; ++x)
      for (int y = 0; y < 100; ++y) g->tileMap.at(x, y, layer) = static_cast<uint8_t>(rng() % 126);
  for (size_t k = 0; k < g->walkFrames.size(); ++k) g->walkFrames[k].fill(static_cast<uint8_t>(k));
  // The player mid-map between cells, so the view scrolls and edge tiles are cut.
  const int16_t spots[5][2] = {{50, 50}, {47, 48}, {55, 52}, {42, 46}, {58, 54}};
  for (int i = 0; i < 5; ++i) {
    g->actors[static_cast<size_t>(i)].tileX = spots[i][0];
    g->actors[static_cast<size_t>(i)].tileY = spots[i][1];
    g->actors[static_cast<size_t>(i)].pixelX = 7;
    g->actors[static_cast<size_t>(i)].pixelY = 5;
  }
  g->keyColour = 0;
  g->cameraX = 50 - 9;
  g->cameraY = 50 - 5;
  return g;
}

void BM_FloorClearAndCopy(benchmark::State& state) {
  auto g = fullScreenWorld();
  Screen video{};
  for (auto _ : state) {
    clearFrame(g->frameBuffer, 0);
    copyFrame(g->frameBuffer, video);
    benchmark::DoNotOptimize(video.data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_FloorClearAndCopy);

void BM_DrawWorldFast(benchmark::State& state) {
  auto g = fullScreenWorld();
  for (auto _ : state) {
    drawWorld(*g);
    benchmark::DoNotOptimize(g->frameBuffer.data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_DrawWorldFast);

void BM_DrawWorldLiteral(benchmark::State& state) {
  auto g = fullScreenWorld();
  for (auto _ : state) {
    oracle::drawWorldLiteral(*g);
    benchmark::DoNotOptimize(g->frameBuffer.data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_DrawWorldLiteral);

}  // namespace
