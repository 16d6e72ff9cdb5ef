#pragma once
// A map drawn as 100 lines of 100 characters; each character is a kind of
// cell that names its tiles on layers 0..2 and whether it is a wall.
#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace qm::mapgen {

constexpr int mapSize = 100;

// cells[layer][x][y], 255 = no tile.
using MapCells = std::array<std::array<std::array<uint8_t, mapSize>, mapSize>, 4>;

MapCells buildMap(const std::filesystem::path& source);

// The map file: one line per cell (blank, digits, blank, CR LF), layer by
// layer, column by column, row by row.
std::string mapFileText(const MapCells& cells);

}  // namespace qm::mapgen
