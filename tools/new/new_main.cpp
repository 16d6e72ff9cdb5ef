// quillmarsh-new DIR: a small, complete game to start from, with the
// readable sources of every file and a build.sh that remakes them.
#include <CLI/CLI.hpp>

#include <iostream>

#include "core/program_version.h"
#include "core/printable_text.h"
#include "harness/command_line.h"
#include "new_game.h"
#include "rebuild_hint.h"

namespace {
constexpr const char* kProgram = "quillmarsh-new";
}

int main(int argc, char** argv) {
  CLI::App app{"Writes a new, playable game folder with the sources of all its files", kProgram};
  // The std::string makes the joining work, since two character pointers cannot be added with +.
  app.set_version_flag("--version", std::string(kProgram) + " " + qm::programVersion());
  std::string dir;
  app.add_option("DIR", dir, "the folder to make (new or empty)")->check(qm::pathName())->required();
  if (std::optional<int> code = qm::parseCommandLine(app, argc, argv)) return *code;
  const std::filesystem::path folder = qm::pathFromUtf8(dir);
  try {
    // The whole game is written before the loop prints its first name, so a run that fails lists
    // no files and leaves only the error message.
    for (const std::string& name : qm::newgame::writeNewGame(folder)) std::cout << "wrote " << name << "\n";
    // The path goes through shellPath so that the printed command can be pasted into a shell even
    // when the folder's name holds blanks.
    std::cout << "Play it: quillmarsh --watch --game-dir " << qm::printableText(qm::newgame::shellPath(folder))
              << "\nAfter editing its sources: " << qm::newgame::rebuildHint(folder) << "\n";
  } catch (const std::exception& e) {
    std::cerr << kProgram << ": " << qm::printableText(e.what()) << "\n";
    return 1;
  }
  return 0;
}
