#include "app/program.h"

#include <iostream>
#include <memory>

#include "app/debug_panel_text.h"
#include "app/live_reload.h"
#include "app/main_loop.h"
#include "app/run_trace.h"
#include "core/fatal_error.h"
#include "harness/key_recorder.h"
#include "harness/keys_file.h"
#include "harness/pass_stats.h"
#include "harness/run_options.h"
#include "harness/state_dump.h"
#include "input/keyboard.h"
#include "platform/png_writer.h"
#include "platform/stop_signals.h"

namespace qm {

namespace {

// Exit code of a run whose window was taken away by its window system.
constexpr int kWindowLostExit = 3;

std::string endName(const ProgramEnd& end) {
  switch (end.reason) {
    case EndReason::Esc: return "esc";
    case EndReason::Frames: return "frames";
    case EndReason::Until: return "until";
    case EndReason::Closed: return "closed";
    case EndReason::WindowLost: return "window-lost";
    case EndReason::Signal: return "signal " + std::to_string(end.signal);
  }
  return "esc";
}

int exitCode(const ProgramEnd& end) {
  if (end.reason == EndReason::WindowLost) return kWindowLostExit;
  if (end.reason == EndReason::Signal) return 128 + end.signal;  // as a shell reports a signal
  return 0;
}

// Runs start-up and the loop; says how the run ended and with which exit code.
RunEnd play(GameState& g, const DeveloperSettings& settings, const RunOptions& options, const char* programName,
           int& code) {
  try {
    if (startUp(g, settings) == StartResult::Converted) return {"converted", ""};
    if (options.watch) mainLoopWatchingFiles(g, programName);
    mainLoop(g);
  } catch (const ProgramEnd& end) {
    code = exitCode(end);
    return {endName(end), ""};
  } catch (const std::exception& e) {
    code = 1;
    return {"error", e.what()};
  }
}

std::string endComment(const RunEnd& end, const Platform& p) {
  return "run ended (" + end.exit + ") at " + msText(p.clock().units()) + " ms, frame " +
         std::to_string(p.clock().frames());
}

}  // namespace

int runProgram(int argc, char** argv, const DeveloperSettings& settings, const char* programName,
               PlatformMaker makePlatform) {
  RunOptions options;
  const bool converts = settings.convertTilesAtStart == 1;
  const ProgramTraits traits{.endsByItself = converts, .playsInstalledDemo = !converts && settings.editorMode == 0};
  if (std::optional<int> code = parseRunOptions(argc, argv, programName, options, traits)) return *code;
  const uint64_t seed = runSeed(options);
  std::unique_ptr<Platform> platform = makePlatform(options, seed, programName);
  if (!platform) return 1;
  std::unique_ptr<KeyRecorder> recorder;
  if (!options.recordFile.empty()) {
    try {
      recorder = std::make_unique<KeyRecorder>(options.recordFile, seed);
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
      trace = std::make_unique<RunTrace>(options.traceFile);
    } catch (const std::exception& e) {
      std::cerr << programName << ": " << e.what() << "\n";
      return 2;
    }
  }
  PassStats stats;
  if (options.stats || recorder)
    platform->setFrameObserver([&] {
      if (options.stats) stats.frame();
      if (recorder) recorder->flushIfDue();
    });
  auto g = std::make_unique<GameState>();  // large tables: keep them off the stack
  g->platform = platform.get();
  if (trace) trace->attach(*g);
  platform->setDebugPanelSource([&g] { return debugPanelLines(*g); });
  catchStopSignals();

  int exitCode = 0;
  RunEnd end = play(*g, settings, options, programName, exitCode);
  // Every way out removes the keyboard hook before anything else.
  removeKeyboardHandler(*g);
  platform->setDeliveryObserver(nullptr);
  platform->setFrameObserver(nullptr);
  platform->setDebugPanelSource(nullptr);
  if (options.stats) std::cerr << statsLine(stats.figures()) << "\n";

  // The run's outputs are written for every ending, a fatal error included.
  bool outputsWritten = true;
  auto attempt = [&](auto&& write) {
    try {
      write();
    } catch (const std::exception& e) {
      std::cerr << programName << ": " << e.what() << "\n";
      outputsWritten = false;
    }
  };
  if (recorder) attempt([&] { recorder->finish(endComment(end, *platform)); });
  if (trace) attempt([&] { trace->finish(); });
  if (!options.dumpStateFile.empty()) attempt([&] { writeStateDump(options.dumpStateFile, *g, end); });
  if (!options.screenshotFile.empty())
    attempt([&] { writeScreenPng(options.screenshotFile, platform->videoMemory(), platform->colourRegisters()); });

  if (end.exit == "error") {
    std::string message = std::string(programName) + ": " + end.error;
    std::cerr << message << "\n";
    platform->showFatalError(message);
  }
  platform->restore();
  return outputsWritten ? exitCode : 1;
}

}  // namespace qm
