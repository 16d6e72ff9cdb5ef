// quillmarsh-test: plays the tests a game keeps in its folder headless and
// tells which end otherwise than expected, and where their path left the
// expected one.
#include <CLI/CLI.hpp>
#include <iostream>

#include "core/printable_text.h"
#include "core/program_version.h"
#include "files/stop_signals.h"
#include "game_tests.h"
#include "harness/command_line.h"

int main(int argc, char** argv) {
  constexpr const char* kProgram = "quillmarsh-test";
  CLI::App app{"Plays each tests/NAME.keys of the game headless and compares its end with tests/NAME.expect", kProgram};
  app.set_version_flag("--version", std::string(kProgram) + " " + qm::programVersion());
  std::string gameDir;
  bool update = false;
  app.add_option("GAME_DIR", gameDir, "the game folder")->required()->check(qm::pathName());
  app.add_flag("--update", update, "write NAME.expect and NAME.trace (and the pictures they name) anew from the runs");
  if (std::optional<int> code = qm::parseCommandLine(app, argc, argv)) return *code;
  std::error_code ec;
  if (!std::filesystem::is_directory(qm::pathFromUtf8(gameDir), ec)) {
    std::cerr << kProgram << ": game folder not found: " << qm::printableName(gameDir) << "\n";
    return 2;
  }
  qm::catchStopSignals();
  return qm::gametest::runGameTests(qm::pathFromUtf8(gameDir), update, std::cout);
}
