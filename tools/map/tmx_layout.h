#pragma once
// How the map appears in a Tiled map file: the names of its layers and tilesets
// and the global tile ids of its cells.
#include <array>
#include <cstdint>

namespace qm::tools {

inline constexpr int kTmxSide = 100;
inline constexpr int kTilePixels = 16;
inline constexpr int kSheetColumns = 18;
inline constexpr int kSheetRows = 7;
inline constexpr int kSheetTiles = kSheetColumns * kSheetRows;  // map values 0..125
inline constexpr int kSheetSpacing = 1;
// The tileset picture: the sheet's grid without its last separating lines.
inline constexpr int kSheetWidth = kSheetColumns * (kTilePixels + kSheetSpacing) - kSheetSpacing;
inline constexpr int kSheetHeight = kSheetRows * (kTilePixels + kSheetSpacing) - kSheetSpacing;

inline constexpr const char* kTilesetName = "tiles";
inline constexpr const char* kWallTilesetName = "walls";
// Layers 0..3 of the map, in drawing order.
inline constexpr std::array<const char*, 4> kLayerNames = {"layer 0", "layer 1", "layer 2", "walls"};
inline constexpr int kWallLayer = 3;

inline constexpr uint32_t kTilesFirstGid = 1;
inline constexpr uint32_t kWallGid = kTilesFirstGid + kSheetTiles;  // the one wall tile
inline constexpr uint8_t kEmptyCell = 255;
inline constexpr uint8_t kWallCell = 1;

// The bits Tiled sets in a gid for flipped and rotated tiles.
inline constexpr uint32_t kGidFlagBits = 0xF0000000u;

}  // namespace qm::tools
