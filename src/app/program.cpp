#include "app/program.h"

#include <iostream>
#include <memory>

#include "app/debug_panel_text.h"
#include "app/main_loop.h"
#include "core/fatal_error.h"
#include "harness/key_recorder.h"
#include "harness/keys_file.h"
#include "harness/pass_stats.h"
#include "harness/platform_factory.h"
#include "harness/run_options.h"
#include "harness/state_dump.h"
#include "input/keyboard.h"
#include "platform/png_writer.h"
#include "platform/trace_output.h"
#include "script/script_trace.h"

namespace qm {

namespace {

const char* endName(EndReason reason) {
  switch (reason) {
    case EndReason::Esc: return "esc";
    case EndReason::Frames: return "frames";
    case EndReason::Until: return "until";
  }
  return "esc";
}

// Runs start-up and the loop; says how the run ended.
RunEnd play(GameState& g, const DeveloperSettings& settings) {
  try {
    if (startUp(g, settings) == StartResult::Converted) return {"converted", ""};
    mainLoop(g);
  } catch (const ProgramEnd& end) {
    return {endName(end.reason), ""};
  } catch (const std::exception& e) {
    return {"error", e.what()};
  }
}

std::string endComment(const RunEnd& end, const Platform& p) {
  return "run ended (" + end.exit + ") at " + msText(p.clock().units()) + " ms, frame " +
         std::to_string(p.clock().frames());
}

}  // namespace

int runProgram(int argc, char** argv, const DeveloperSettings& settings, const char* programName) {
  RunOptions options;
  if (std::optional<int> code =
          parseRunOptions(argc, argv, programName, options, settings.convertTilesAtStart == 1))
    return *code;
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
  std::unique_ptr<TraceOutput> traceOutput;
  if (!options.traceFile.empty()) {
    try {
      traceOutput = std::make_unique<TraceOutput>(options.traceFile);
    } catch (const std::exception& e) {
      std::cerr << programName << ": " << e.what() << "\n";
      return 2;
    }
  }
  PassStats stats;
  if (options.stats) platform->setFrameObserver([&stats] { stats.frame(); });
  auto g = std::make_unique<GameState>();  // large tables: keep them off the stack
  g->platform = platform.get();
  std::unique_ptr<ScriptTrace> trace;
  if (traceOutput) {
    trace = std::make_unique<ScriptTrace>(ScriptTrace::Sink{[&traceOutput](const std::string& text) { traceOutput->line(text); },
                                                            [&traceOutput] { traceOutput->flush(); }});
    g->scriptTrace = trace.get();
  }
  platform->setDebugPanelSource([&g] { return debugPanelLines(*g); });

  RunEnd end = play(*g, settings);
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
  if (traceOutput) {
    traceOutput->flush();
    if (!traceOutput->failure().empty()) {
      std::cerr << programName << ": " << traceOutput->failure() << "\n";
      outputsWritten = false;
    }
  }
  if (!options.dumpStateFile.empty()) attempt([&] { writeStateDump(options.dumpStateFile, *g, end); });
  if (!options.screenshotFile.empty())
    attempt([&] { writeScreenPng(options.screenshotFile, platform->videoMemory(), platform->colourRegisters()); });

  int exitCode = 0;
  if (end.exit == "error") {
    std::string message = std::string(programName) + ": " + end.error;
    std::cerr << message << "\n";
    platform->showFatalError(message);
    exitCode = 1;
  }
  platform->restore();
  return outputsWritten ? exitCode : 1;
}

}  // namespace qm
