#pragma once
// A new game folder: the template's sources written out, then every game
// file built from them with the art tool, the map builder and the engine's
// own sheet converter.
#include <filesystem>
#include <string>
#include <vector>

namespace qm::newgame {

// Where the game's build.sh finds the tools again.
struct ToolPaths {
  std::string art, mapgen, convert, check, bmp;
};

// `dir` must not exist or be empty. Throws std::runtime_error naming the
// file and the problem; returns the files written, relative to `dir`.
std::vector<std::string> writeNewGame(const std::filesystem::path& dir, const ToolPaths& tools);

}  // namespace qm::newgame
