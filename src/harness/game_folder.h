#pragma once
// Which folder a program plays when none is named: the working directory
// when it holds a game, else (for the game only) the installed demo game.
#include <filesystem>
#include <optional>
#include <string>

namespace qm {

// The file that makes a folder a game folder.
inline constexpr const char* kMainScriptName = "script\\mainscr.txt";

bool holdsGame(const std::filesystem::path& dir);

// The demo game installed with the program, <prefix>/share/quillmarsh/game
// for a program in <prefix>/bin. It is found from the program's own path,
// so an installed tree that was moved elsewhere still finds its demo.
std::optional<std::filesystem::path> installedDemoFolder();

struct DefaultGameFolder {
  std::filesystem::path path;  // "." for the working directory
  std::string reason;          // for --help
};

// The folder used without GAME_DIR or --game-dir. The editor and the
// converter write into their folder, so only the game (`mayPlayDemo`)
// falls back to the installed demo, which is never written.
DefaultGameFolder defaultGameFolder(bool mayPlayDemo);

}  // namespace qm
