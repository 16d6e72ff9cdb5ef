#pragma once
// A map drawn as 100 lines of 100 characters; each character is a kind of
// cell that names its tiles on layers 0..2 and whether it is a wall.
#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "core/game_state.h"

namespace qm::mapgen {

constexpr int mapSize = 100;

// The map's cells, 255 = no tile; the engine's map writer makes the file.
TileMap buildMap(const std::filesystem::path& source);

}  // namespace qm::mapgen
