/*
 * Chooses the folder to play when none is given, and words the reason for it. The same test,
 * holdsGame, judges the working directory first and then the demo folder worked out from the
 * program's own path.
 */
#include "harness/game_folder.h"

#include <system_error>

#include "files/game_files.h"
#include "files/program_path.h"

// Where the demo game lies relative to the folder of the installed program.
#ifndef QM_DEMO_FROM_BINDIR
#define QM_DEMO_FROM_BINDIR "../share/quillmarsh/game"
#endif

namespace qm {

namespace fs = std::filesystem;

bool holdsGame(const fs::path& dir) {
  std::error_code ec;
  if (!fs::is_directory(dir, ec)) return false;
  // An exception while the script is looked up counts as "no game here", so callers need no
  // handler.
  try {
    return fs::is_regular_file(GameFiles(dir).resolveExisting(kMainScriptName), ec);
  } catch (const std::exception&) {
    return false;
  }
}

std::optional<fs::path> installedDemoFolder() {
  const std::optional<fs::path> program = programPath();
  if (!program) return std::nullopt;
  // The ".." is folded as text, without asking the disk: /opt/qm/bin gives
  // /opt/qm/share/quillmarsh/game.
  const fs::path demo = (program->parent_path() / QM_DEMO_FROM_BINDIR).lexically_normal();
  if (!holdsGame(demo)) return std::nullopt;
  return demo;
}

DefaultGameFolder defaultGameFolder(bool mayPlayDemo) {
  const std::string mainScript = kMainScriptName;
  if (holdsGame(".")) return {".", "the working directory, which holds " + mainScript};
  if (!mayPlayDemo) return {".", "the working directory"};
  if (std::optional<fs::path> demo = installedDemoFolder())
    return {*demo, "the installed demo game, since the working directory holds no " + mainScript};
  return {".", "the working directory (it holds no " + mainScript + ", and no demo game is installed beside " +
                   "the program)"};
}

}  // namespace qm
