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

namespace qm::mapgen {

constexpr int mapSize = 100;

// cells[layer][x][y], 255 = no tile.
using MapCells = std::array<std::array<std::array<uint8_t, mapSize>, mapSize>, 4>;

// Throws std::runtime_error naming the line (and for a map character its
// column and cell) of the first fault.
MapCells buildMap(const std::filesystem::path& source);

// The map file: one line per cell (blank, digits, blank, CR LF), layer by
// layer, column by column, row by row.
std::string mapFileText(const MapCells& cells);

}  // namespace qm::mapgen
