/*
 * Takes one run of a program from its command line to its exit code. Options and saves are settled
 * first, since either can end the run early; then the platform is made, the recorder, trace and
 * statistics are hooked up, and playToEnd plays the game. What the run leaves behind is written
 * afterwards, the saves before the other outputs, and only then is an error shown and the platform
 * restored. The exit code comes from the way the run ended, unless an output could not be written
 * or its reader was gone.
 */
#include "app/program.h"

#include <iostream>
#include <memory>

#include "app/play_to_end.h"
#include "app/rewind.h"
#include "app/run_saves.h"
#include "app/run_trace.h"
#include "app/state_panel_text.h"
#include "files/png/png_writer.h"
#include "files/standard_error.h"
#include "files/stop_signals.h"
#include "files/stream_output.h"
#include "files/unicode_paths.h"
#include "harness/key_recorder.h"
#include "harness/keys_file.h"
#include "harness/pass_stats.h"
#include "harness/run_options.h"
#include "harness/state_dump.h"

namespace qm {

namespace {

std::string endComment(const RunEnd& end, const Platform& p) {
  return "run ended (" + end.exit + ") at " + msText(p.clock().units()) + " ms, frame " +
         std::to_string(p.clock().frames());
}

// The run's outputs are written for every ending, a fatal error included;
// false when one could not be. A stream whose reader left is an output
// lost, not one unwritten: the exit code says so (lostOutput()).
bool writeOutputs(const RunOptions& options, KeyRecorder* recorder, RunTrace* trace, const Game& g,
                  const RunEnd& end, const char* programName) {
  const Platform& p = *g.run.platform;
  bool written = true;
  // Runs each write in its own try, so that a failure is printed and the outputs after it are
  // still attempted.
  auto attempt = [&](auto&& write) {
    try {
      write();
    } catch (const std::exception& e) {
      std::cerr << programName << ": " << e.what() << "\n";
      if (!isLostStream(e)) written = false;
    }
  };
  if (recorder) attempt([&] { recorder->finish(endComment(end, p)); });
  if (trace && !trace->finish()) written = false;
  if (!options.dumpStateFile.empty()) attempt([&] { writeStateDump(pathFromUtf8(options.dumpStateFile), g, end); });
  if (!options.screenshotFile.empty())
    attempt([&] { writeScreenPng(pathFromUtf8(options.screenshotFile), p.videoMemory(), p.colourRegisters()); });
  return written;
}

}  // namespace

int runProgram(int argc, char** argv, const DeveloperSettings& settings, const char* programName,
               PlatformMaker makePlatform) {
  RunOptions options;
  const bool converts = settings.convertTilesAtStart == 1;
  // An editor build that does not convert has both traits false, so it gets neither the last state
  // for --continue nor the rewind.
  const ProgramTraits traits{.endsByItself = converts, .playsInstalledDemo = !converts && settings.editorMode == 0};
  if (std::optional<int> code = parseRunOptions(argc, argv, programName, options, traits)) return *code;
  catchStopSignals();
  boundStandardError();
  // A windowed game leaves its last state for --continue.
  RunSaves saves(options, settings, !options.headless && traits.playsInstalledDemo, programName);
  if (std::optional<int> code = saves.prepare()) return *code;
  // A resumed run takes the seed kept with its save, and the platform and the key recorder are
  // both given that same number.
  const uint64_t seed = saves.resumes() ? saves.savedSeed() : runSeed(options);
  std::unique_ptr<Platform> platform;
  std::optional<RunEnd> noDisplay;
  try {
    platform = makePlatform(options, seed);
  } catch (const NoDisplay& e) {
    // The run ends before it starts; its outputs are still written.
    noDisplay = RunEnd{"error", e.what()};
    // A headless platform stands in, because the state, the outputs and the closing calls below
    // all need one; noDisplay keeps playToEnd from running on it.
    platform = std::make_unique<HeadlessPlatform>(GameFiles(pathFromUtf8(options.gameDir)), seed);
  }
  // The rewind belongs to the window's game, not the editor's map.
  const bool rewinds = platform->rewinds() && traits.playsInstalledDemo;
  std::unique_ptr<KeyRecorder> recorder;
  if (!options.recordFile.empty()) {
    try {
      recorder = std::make_unique<KeyRecorder>(pathFromUtf8(options.recordFile), seed, std::chrono::steady_clock::now, rewinds);
    } catch (const std::exception& e) {
      std::cerr << programName << ": " << e.what() << "\n";
      return 2;
    }
  }
  if (recorder)
    platform->setDeliveryObserver(
        [&recorder, p = platform.get()](double, uint8_t byte) { recorder->record(p->clock().units(), byte); });
  std::unique_ptr<RunTrace> trace;
  if (!options.traceFile.empty()) {
    try {
      trace = std::make_unique<RunTrace>(options.traceFile, options.traceLimit, [programName](const std::string& m) {
        std::cerr << programName << ": " << m << "\n";
      });
    } catch (const std::exception& e) {
      std::cerr << programName << ": " << e.what() << "\n";
      return 2;
    }
  }
  PassStats stats;
  // The recorder needs this observer even without the statistics: its flushes are timed by frames.
  if (options.stats || recorder)
    platform->setFrameObserver([&] {
      if (options.stats) stats.frame();
      if (recorder) recorder->flushIfDue();
    });
  auto g = std::make_unique<Game>();  // large tables: keep them off the stack
  g->run.platform = platform.get();
  // The saved run goes in before anything looks at the state.
  const bool resumed = saves.resumes() && !noDisplay;
  if (resumed) saves.resume(*g);
  if (trace) trace->attach(*g);
  platform->setStatePanelSource([&g] { return statePanelLines(*g); });

  // Preset to 1 without a display, as playToEnd is skipped then; otherwise playToEnd changes the 0
  // only for an ending that asks for another code.
  int exitCode = noDisplay ? 1 : 0;
  std::optional<Rewind> rewind;
  if (rewinds) rewind.emplace(recorder.get());
  const RunStart start{resumed, rewind ? rewind->boundary(saves.boundary()) : saves.boundary()};
  RunEnd end = noDisplay ? *noDisplay : playToEnd(*g, settings, exitCode, options.watch ? programName : nullptr, start);
  // The callbacks refer to locals of this function, and the recorder, stats and g are destroyed
  // before the platform, which was declared first. Clearing them here means that none can run on a
  // dead object.
  platform->setDeliveryObserver(nullptr);
  platform->setFrameObserver(nullptr);
  platform->setStatePanelSource(nullptr);
  if (options.stats) std::cerr << statsLine(stats.figures()) << "\n";

  const bool savesWritten = saves.finish();
  // writeOutputs stands on the left of && so that it runs even when the saves failed; the other
  // way round it would be skipped.
  const bool outputsWritten = writeOutputs(options, recorder.get(), trace.get(), *g, end, programName) && savesWritten;

  if (end.exit == "error") {
    std::string message = std::string(programName) + ": " + end.error;
    std::cerr << message << "\n";
    if (noDisplay)
      std::cerr << "Run with --headless and --frames N (or --until-ms T) instead; see docs/headless-runs.md.\n";
    platform->showFatalError(message);
  }
  platform->restore();
  // An unwritten output overrides whatever code the run's ending asked for.
  if (!outputsWritten) return 1;
  // A run that ended well, but whose dump or screenshot found its reader gone.
  if (exitCode == 0 && lostOutput()) return endExitCode(ProgramEnd{*lostOutput()});
  return exitCode;
}

}  // namespace qm
