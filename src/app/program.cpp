#include "app/program.h"

#include <iostream>
#include <memory>

#include "app/main_loop.h"
#include "input/keyboard.h"
#include "platform/fatal_error.h"
#include "platform/run_options.h"

namespace qm {

int runProgram(int argc, char** argv, const DeveloperSettings& settings, const char* programName) {
  RunOptions options;
  if (std::optional<int> code = parseRunOptions(argc, argv, programName, options)) return *code;
  std::unique_ptr<Platform> platform = makePlatform(options, programName);
  if (!platform) return 1;
  auto g = std::make_unique<GameState>();  // large tables: keep them off the stack
  g->platform = platform.get();
  int exitCode = 0;
  try {
    if (startUp(*g, settings) == StartResult::Running) mainLoop(*g);
  } catch (const ProgramEnd&) {
    exitCode = 0;
  } catch (const FatalError& e) {
    std::string message = std::string(programName) + ": " + e.what();
    std::cerr << message << "\n";
    platform->showFatalError(message);
    exitCode = 1;
  }
  // Every way out removes the keyboard hook and gives the display back.
  removeKeyboardHandler(*g);
  platform->restore();
  return exitCode;
}

}  // namespace qm
