// Saved states of the demo in play: a save and a load each (the targets are
// at most 1 ms), and a pass of the main loop with and without the state of
// its boundary kept, as a run that writes --save-state or the automatic slot
// keeps it.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "app/main_loop.h"
#include "core/fatal_error.h"
#include "harness/keys_file.h"
#include "harness/save_state.h"
#include "platform/platform.h"

namespace {

namespace fs = std::filesystem;

// The demo past its opening text box, with the script running.
struct DemoInPlay {
  std::unique_ptr<qm::HeadlessPlatform> platform;
  std::unique_ptr<qm::Game> g = std::make_unique<qm::Game>();
  DemoInPlay() {
    platform = std::make_unique<qm::HeadlessPlatform>(qm::GameFiles(fs::path(QM_SOURCE_DIR) / "game"), 7);
    platform->queueKeys(qm::readKeysFile(fs::path(QM_SOURCE_DIR) / "bench" / "opening.keys").keys);
    g->run.platform = platform.get();
    qm::startUp(*g, {});
    while (platform->clock().ms() < 4000) qm::mainLoopPass(*g);
  }
};

void BM_SaveState(benchmark::State& state) {
  DemoInPlay demo;
  for (auto _ : state) benchmark::DoNotOptimize(qm::saveState(*demo.g));
  state.counters["bytes"] = static_cast<double>(qm::saveState(*demo.g).size());
}
BENCHMARK(BM_SaveState)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_LoadState(benchmark::State& state) {
  DemoInPlay demo;
  const std::vector<uint8_t> saved = qm::saveState(*demo.g);
  for (auto _ : state) qm::restoreSavedRun(*demo.g, qm::readSaveState(saved));
}
BENCHMARK(BM_LoadState)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

void passes(benchmark::State& state, bool keep) {
  DemoInPlay demo;
  std::vector<uint8_t> kept;
  for (auto _ : state) {
    if (keep) qm::keepStateInto(*demo.g, kept);
    qm::mainLoopPass(*demo.g);
  }
}
void BM_MainPass(benchmark::State& state) { passes(state, false); }
void BM_MainPassKeepingItsBoundary(benchmark::State& state) { passes(state, true); }
BENCHMARK(BM_MainPass)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_MainPassKeepingItsBoundary)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
