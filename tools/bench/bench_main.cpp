// quillmarsh-bench: the engine's speed figures on a game folder, each as a
// median and as a ratio to the floor of every pass (one clear, one copy).
#include <CLI/CLI.hpp>

#include <filesystem>
#include <iostream>

#include "core/program_version.h"
#include "figures.h"
#include "harness/command_line.h"

namespace {

constexpr const char* kProgram = "quillmarsh-bench";

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"Times the engine on a game folder and prints one summary line per figure", kProgram};
  app.set_version_flag("--version", std::string(kProgram) + " " + qm::programVersion());
  std::string gameDir = (std::filesystem::path(QM_SOURCE_DIR) / "game").string();
  app.add_option("--game-dir", gameDir, "the game folder (default: the demo game of the source tree)")
      ->type_name("DIR")
      ->check(qm::pathName())
      ->check(qm::existingFolder());
  bool quick = false;
  app.add_flag("--quick", quick, "time far fewer runs (checks that every figure can be taken; too rough to compare)");
  if (std::optional<int> code = qm::parseCommandLine(app, argc, argv)) return *code;
  try {
    const std::vector<qm::bench::Figure> figures = qm::bench::measureFigures(qm::pathFromUtf8(gameDir), quick);
    for (const qm::bench::Figure& f : figures)
      std::cout << qm::bench::summaryLine(f, figures.front().medianMicros) << "\n";
  } catch (const std::exception& e) {
    std::cerr << kProgram << ": " << e.what() << "\n";
    return 1;
  }
  return 0;
}
