#pragma once
// Reading a TMX file back into the four map layers. Anything the engine's
// map cannot hold is refused with a message saying where and why.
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

// Throws std::runtime_error with the reason (without the file name).
ImportResult importTmx(const std::filesystem::path& in);

}  // namespace qm::tools
