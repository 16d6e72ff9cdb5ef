// quillmarsh-new DIR: a small, complete game to start from, with the
// readable sources of every file and a build.sh that remakes them.
#include <CLI/CLI.hpp>

#include <iostream>

#include "new_game.h"
#include "harness/command_line.h"

namespace {
constexpr const char* kProgram = "quillmarsh-new";
}

int main(int argc, char** argv) {
  CLI::App app{"Writes a new, playable game folder with the sources of all its files", kProgram};
  app.set_version_flag("--version", std::string(kProgram) + " " QM_VERSION);
  std::string dir;
  app.add_option("DIR", dir, "the folder to make (new or empty)")->required();
  if (std::optional<int> code = qm::parseCommandLine(app, argc, argv)) return *code;
  try {
    const std::vector<std::string> written = qm::newgame::writeNewGame(
        dir, {QM_ART_TOOL, QM_MAPGEN_TOOL, QM_CONVERT_TOOL, QM_CHECK_TOOL, QM_BMP_TOOL});
    for (const std::string& name : written) std::cout << "wrote " << name << "\n";
    std::cout << "Play it: quillmarsh --game-dir " << dir << "\nAfter editing its sources: sh " << dir
              << "/build.sh\n";
  } catch (const std::exception& e) {
    std::cerr << kProgram << ": " << e.what() << "\n";
    return 1;
  }
  return 0;
}
