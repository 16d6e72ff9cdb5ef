#pragma once
// The map file and the editor's cell operations.
#include <cstdint>
#include <string>
#include <vector>

#include "core/run_context.h"

namespace qm {

inline constexpr const char* kMapFileName = "maps\\rpgmap.dat";
// 40,000 numbers with room for generous blanks; a larger file is refused unread.
inline constexpr size_t kMapFileLimit = 4 << 20;
inline constexpr int kMapSide = 100;
inline constexpr int kMapCells = TileMap::kLayers * kMapSide * kMapSide;  // numbers in a full map file
inline constexpr int kMapTerminator = -999;

// Cell k of the file order: layers outermost, then columns, then rows.
struct MapCell {
  int x, y, layer;
};
constexpr MapCell mapCellOfNumber(int k) { return {(k / kMapSide) % kMapSide, k % kMapSide, k / (kMapSide * kMapSide)}; }

void loadMap(Game& g);
void saveMap(Game& g);
// The bytes saveMap writes: one line " <value> " CR LF per cell in file order.
std::vector<uint8_t> mapFileBytes(const TileMap& map);
// Editor: the cell under the player gets selectedTile (layer 0..2).
void placeTile(GameState& g, int layer);
// Editor: the wall cell under the player becomes 1, or 0 if it was 1.
void toggleWall(GameState& g);

}  // namespace qm
