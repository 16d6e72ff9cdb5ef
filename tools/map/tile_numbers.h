#pragma once
// A picture to look tile numbers up in: every map tile, enlarged, with its
// number (the value a map cell and the script's settile take) under it.
#include <cstdint>
#include <filesystem>
#include <vector>

#include "core/run_context.h"

namespace qm::tools {

inline constexpr int kNumberedScale = 2;
inline constexpr int kNumberedCellWidth = 40;   // a 32-pixel tile and room around it
inline constexpr int kNumberedCellHeight = 45;  // the tile, then its number
inline constexpr int kNumberedTileTop = 2;      // the tile's top, and its left 4 pixels in
inline constexpr int kNumberedTextTop = 36;     // the number's top, centred below the tile

// The map tiles as the colour registers show them, 18 a row as on the
// sheet, colour 0 (see-through in the game) as a checkerboard. PNG bytes.
std::vector<uint8_t> tileNumbersPng(const Game& g);

// Writes the picture to `out`; throws std::runtime_error naming the file.
void writeTileNumbers(const Game& g, const std::filesystem::path& out);

}  // namespace qm::tools
