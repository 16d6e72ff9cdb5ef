// The rewind's costs on the demo in play: what the ring of kept states adds
// to each pass (the ratio of passes with it to passes without, taken in
// turns in one run), and a rewind through 60 s of play, every kept state put
// back and drawn into a 1280x960 window picture, against one second.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <vector>

#include "app/main_loop.h"
#include "core/game_state.h"
#include "harness/keys_file.h"
#include "harness/rewind_ring.h"
#include "platform/platform.h"
#include "platform/scaled_view.h"

namespace {

using namespace qm;
using Clock = std::chrono::steady_clock;

constexpr double kPlayedPassesPerSecond = 70;  // a pass a frame of the window

// The demo started and its opening box closed, as a player leaves it.
struct DemoInPlay {
  HeadlessPlatform platform{GameFiles(std::filesystem::path(QM_SOURCE_DIR) / "game"), 7};
  std::unique_ptr<Game> g = std::make_unique<Game>();
  DemoInPlay() {
    g->run.platform = &platform;
    platform.queueKeys(
        parseKeysText("100 down down\n3000 up down\n3100 down ctrl\n3200 up ctrl\n", "opening").keys);
    startUp(*g, DeveloperSettings{});
    while (platform.clock().ms() < 3500) mainLoopPass(*g);
  }
};

double secondsOf(const std::function<void()>& work) {
  const Clock::time_point start = Clock::now();
  work();
  return std::chrono::duration<double>(Clock::now() - start).count();
}

void BM_PassWithTheRewindRing(benchmark::State& state) {
  DemoInPlay demo;
  const auto every = static_cast<uint64_t>(state.range(1));
  RewindRing ring(static_cast<size_t>(state.range(0)) << 20, every);
  // Full, as after the first minutes of play: each new state takes the oldest one's room.
  while (ring.bytesHeld() + ring.bytesHeld() / std::max<size_t>(ring.size(), 1) <= ring.budget()) {
    ring.atBoundary(*demo.g, 0);
    mainLoopPass(*demo.g);
  }
  const int kBatch = static_cast<int>(every) * 20;
  double without = 0, with = 0;
  for (auto _ : state) {
    without += secondsOf([&] {
      for (int i = 0; i < kBatch; ++i) mainLoopPass(*demo.g);
    });
    with += secondsOf([&] {
      for (int i = 0; i < kBatch; ++i) {
        ring.atBoundary(*demo.g, 0);
        mainLoopPass(*demo.g);
      }
    });
  }
  const double passes = static_cast<double>(state.iterations()) * kBatch;
  state.counters["pass_us"] = without / passes * 1e6;
  state.counters["pass_with_ring_us"] = with / passes * 1e6;
  state.counters["ring_ratio"] = with / without;
}
// The ring as the window keeps it (MiB, passes between states), and a state every 64 passes.
BENCHMARK(BM_PassWithTheRewindRing)
    ->Args({RewindRing::kDefaultBudget >> 20, RewindRing::kDefaultEveryPasses})
    ->Args({RewindRing::kDefaultBudget >> 20, 64})
    ->Iterations(40)
    ->Unit(benchmark::kMillisecond);

void BM_Rewind60SecondsOfPlay(benchmark::State& state) {
  DemoInPlay demo;
  std::vector<uint32_t> window(1280 * 960);
  const PixelRows target{window.data(), 1280, 960, 1280};
  std::array<uint32_t, 256> colours{};
  ScaledView view;
  double seconds = 0;
  size_t shown = 0;
  for (auto _ : state) {
    state.PauseTiming();
    RewindRing ring;
    for (int pass = 0; pass < 60 * kPlayedPassesPerSecond; ++pass) {
      ring.atBoundary(*demo.g, 0);
      mainLoopPass(*demo.g);
    }
    state.ResumeTiming();
    seconds += secondsOf([&] {
      while (!ring.empty()) {
        ring.restoreNewest(*demo.g);
        const auto& regs = demo.platform.colourRegisters();
        for (size_t i = 0; i < colours.size(); ++i)
          colours[i] = uint32_t{regs[i].r} << 18 | uint32_t{regs[i].g} << 10 | uint32_t{regs[i].b} << 2;
        benchmark::DoNotOptimize(view.draw(demo.platform.videoMemory(), colours, 0, target));
        ++shown;
      }
    });
  }
  const double rewinds = static_cast<double>(state.iterations());
  state.counters["frames_shown"] = static_cast<double>(shown) / rewinds;
  state.counters["work_s"] = seconds / rewinds;
  // Shown one state a frame at 70 Hz, as the window paces it.
  state.counters["paced_s"] = static_cast<double>(shown) / rewinds / kPlayedPassesPerSecond;
}
BENCHMARK(BM_Rewind60SecondsOfPlay)->Iterations(5)->Unit(benchmark::kMillisecond);

}  // namespace
