#pragma once
// A map drawn as lines of characters; each character is a kind of cell that
// names its tiles on layers 0..2 and whether it is a wall. A drawing smaller
// than the engine's 100 x 100 cells is filled out with the kind the source
// names in a "fill" line.
#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "core/game_state.h"

namespace qm::mapgen {

constexpr int mapSize = 100;

// The map's cells, 255 = no tile; the engine's map writer makes the file.
// Throws std::runtime_error naming the line (and for a map character its
// column and cell) of the first fault.
TileMap buildMap(const std::filesystem::path& source);

}  // namespace qm::mapgen
