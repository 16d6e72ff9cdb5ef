// putImage of one 16x16 tile with about one key pixel in eight, whole on the
// screen and cut at the right edge: the fast path against the literal one.
#include <benchmark/benchmark.h>

#include <array>
#include <random>

#include "core/game_state.h"
#include "gfx/frame_library.h"
#include "oracles/literal_put_image.h"

namespace {

using namespace qm;

std::array<uint8_t, kTileBlockBytes> tile() {
  std::array<uint8_t, kTileBlockBytes> block{128, 0, 16, 0};
  std::mt19937 rng(5);
  for (size_t i = 4; i < block.size(); ++i) block[i] = static_cast<uint8_t>(rng() % 8 ? 1 + rng() % 255 : 0);
  return block;
}

template <void (*Put)(Screen&, std::span<const uint8_t>, int16_t, int16_t, int16_t)>
void putTile(benchmark::State& state) {
  const auto block = tile();
  Screen screen{};
  const auto x = static_cast<int16_t>(state.range(0));
  for (auto _ : state) {
    Put(screen, block, x, 92, 0);
    benchmark::DoNotOptimize(screen.data());
    benchmark::ClobberMemory();
  }
}

void BM_PutImageFast(benchmark::State& state) { putTile<putImage>(state); }
void BM_PutImageLiteral(benchmark::State& state) { putTile<oracle::putImageLiteral>(state); }
BENCHMARK(BM_PutImageFast)->Arg(152)->Arg(310);
BENCHMARK(BM_PutImageLiteral)->Arg(152)->Arg(310);

}  // namespace
