#pragma once
// A new game folder: the template's sources written out, then every game
// file built from them with the art tool, the map builder and the engine's
// own sheet converter, and the numbered picture of the map tiles.
#include <filesystem>
#include <string>
#include <vector>

namespace qm::newgame {

// `dir` must not exist or be an empty folder (or a link to one). Throws
// std::runtime_error naming the file and the problem, after taking away
// everything it wrote; returns the files written, relative to `dir`.
std::vector<std::string> writeNewGame(const std::filesystem::path& dir);

}  // namespace qm::newgame
