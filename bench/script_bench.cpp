// One run of the main script, read from disk each time as the main loop
// does: a 200-line script of blocks, conditions and commands, beside a
// script of a single comment line, and the same kind of script at lengths
// up to 60,000 lines, whose cost per line should stay that of 200 lines.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "core/run_context.h"
#include "platform/platform.h"
#include "script/field_reader.h"
#include "script/line_kind.h"
#include "script/script_runner.h"

namespace {

namespace fs = std::filesystem;

std::string scriptOfLines(int total) {
  std::string s = "rem a main script of " + std::to_string(total) + " lines\r\nsetcharacter 3\r\n";
  int lines = 2;
  const char* conditions[] = {"iflokal (4)=0", "ifplayerenters 0;0:50;50", "ifkeycode 0", "ifplayertalksto 1",
                              "iflokal (5)=7"};
  for (int block = 0; lines + 8 <= total - 1; ++block) {
    s += std::string(conditions[block % 5]) + "\r\n";
    s += "  settile (" + std::to_string(block % 90) + ";4;1;" + std::to_string(block % 200) + ")\r\n";
    s += "  lokal (" + std::to_string(block % 100) + ")=" + std::to_string(block % 200) + "\r\n";
    s += "  iflokal (6)=0\r\n";
    s += "    setxpos 26\r\n    setnpc random\r\n";
    s += "  end\r\n";
    s += "end\r\n";
    lines += 8;
  }
  while (lines < total - 1) {
    s += "setdirection 2\r\n";
    ++lines;
  }
  s += "switchoffghostmode\r\n";
  return s;
}

std::string twoHundredLines() { return scriptOfLines(200); }

struct BenchGame {
  fs::path dir;
  std::unique_ptr<qm::HeadlessPlatform> platform;
  qm::Game g;
  explicit BenchGame(const std::string& script) {
    std::string pattern = (fs::temp_directory_path() / "quillmarsh-bench-XXXXXX").string();
    dir = ::mkdtemp(pattern.data());
    fs::create_directories(dir / "script");
    std::ofstream(dir / "script" / "mainscr.txt", std::ios::binary) << script;
    platform = std::make_unique<qm::HeadlessPlatform>(qm::GameFiles(dir), 1);
    g.run.platform = platform.get();
    qm::setStartValues(g, {});
  }
  ~BenchGame() { fs::remove_all(dir); }
};

// The game is built once, outside the timed loop, so each run starts from the state the previous
// one left.
void runMainScript(benchmark::State& state, const std::string& script) {
  BenchGame game(script);
  for (auto _ : state) {
    qm::runScript(game.g);
    benchmark::DoNotOptimize(game.g.lokal);
  }
}

void BM_RunScript200Lines(benchmark::State& state) { runMainScript(state, twoHundredLines()); }

// The same lines from memory: the engine's own share, without the file access.
void BM_ProcessLines200InMemory(benchmark::State& state) {
  // The script on disk is only a placeholder here; the loop below takes its lines from bytes.
  BenchGame game("rem\r\n");
  const std::string script = twoHundredLines();
  const std::vector<uint8_t> bytes(script.begin(), script.end());
  std::string line;
  for (auto _ : state) {
    // Rewinding position makes every pass read the whole script again; without it, later passes
    // would find no fields left.
    size_t position = 0, start = 0;
    game.g.scriptExecuting = 1;
    while (qm::readField(bytes, position, line, start)) {
      qm::lowerCaseInPlace(line);
      qm::processScriptLine(game.g, line);
    }
    benchmark::DoNotOptimize(game.g.lokal);
  }
}
void BM_RunScriptEmpty(benchmark::State& state) { runMainScript(state, "rem\r\n"); }

// The cost of a run per line (time_per_line, in seconds), for scripts of 200, 15,000 and
// 60,000 lines: the ratios between them show whether long scripts cost more
// per line.
void BM_RunScriptLines(benchmark::State& state) {
  const int lines = static_cast<int>(state.range(0));
  runMainScript(state, scriptOfLines(lines));
  state.counters["time_per_line"] =
      benchmark::Counter(lines, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

BENCHMARK(BM_RunScript200Lines)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_ProcessLines200InMemory)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_RunScriptEmpty)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_RunScriptLines)->Arg(200)->Arg(15000)->Arg(60000)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
