#pragma once
// Reading a Tiled map (TMX or JSON, with its external tilesets) back into the
// four map layers. Anything the engine's map cannot hold, or that Tiled would
// show otherwise than the game, is refused with a message saying where and why.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/game_state.h"

namespace qm::tools {

struct ImportResult {
  std::unique_ptr<TileMap> map;       // border ring 0
  std::vector<std::string> warnings;  // parts of the file that are left out
};

// The map file and its tilesets together may hold this many bytes: far more
// than a 100x100 map of four layers in Tiled's most wordy format (about 2 MB).
inline constexpr size_t kMapFilesLimit = 16u << 20;

// Throws std::runtime_error with the reason (without the file name).
ImportResult importTiledMap(const std::filesystem::path& in);

}  // namespace qm::tools
