/*
 * Reads and writes the map as plain text numbers in the file order that mapCellOfNumber sets, and
 * changes single cells for the editor. loadMap and mapFileBytes both count k from 0 to kMapCells -
 * 1, so the two agree on the order as long as both ask mapCellOfNumber. Loading writes straight
 * into the map of g, and a FatalError midway leaves the cells before it already replaced.
 */
#include "world/tile_map.h"

#include <string>

#include "core/fatal_error.h"
#include "core/number_file.h"
#include "platform/platform.h"

namespace qm {

namespace {

// Number 12345, say, gives layer 1, x 23, y 45.
std::string cellText(int k) {
  const MapCell c = mapCellOfNumber(k);
  return "cell x " + std::to_string(c.x) + ", y " + std::to_string(c.y) + ", layer " + std::to_string(c.layer);
}

// The editor writes every cell the table holds, the border ring included
// (it is not saved); cells beyond the ring do not exist.
bool editableCell(int x, int y) { return TileMap::inTable(x, y, 0); }

}  // namespace

void loadMap(Game& g) {
  NumberFile file(g.run.platform->files().readAll(kMapFileName, kMapFileLimit), kMapFileName);
  int k = 0;
  // Captured by reference: the text names the cell k stands at when it is asked for, not cell 0.
  file.describePositionWith([&k] { return cellText(k); });
  for (; k < kMapCells; ++k) {
    const std::optional<int64_t> v = file.next();
    if (!v)
      throw FatalError(ErrorKind::InputPastEnd, kMapFileName,
                       "the file ends before " + cellText(k) + ", without the terminator " +
                           std::to_string(kMapTerminator));
    // Must come before the range check, which would refuse -999.
    if (*v == kMapTerminator) break;
    if (*v < 0 || *v > 255)
      throw FatalError(ErrorKind::IllegalFunctionCall, kMapFileName,
                       file.where() + ": " + std::to_string(*v) + " is not a cell value 0..255");
    const MapCell c = mapCellOfNumber(k);
    g.tileMap.at(c.x, c.y, c.layer) = static_cast<uint8_t>(*v);
  }
  // After a terminator the cell whose turn it was keeps its value, every later one is empty.
  for (int rest = k + 1; rest < kMapCells; ++rest) {
    const MapCell c = mapCellOfNumber(rest);
    g.tileMap.at(c.x, c.y, c.layer) = 255;
  }
}

std::vector<uint8_t> mapFileBytes(const TileMap& map) {
  std::vector<uint8_t> bytes;
  // Seven bytes are the longest line: a blank, three digits, a blank, CR and LF.
  bytes.reserve(static_cast<size_t>(kMapCells) * 7);
  for (int k = 0; k < kMapCells; ++k) {
    const MapCell c = mapCellOfNumber(k);
    const std::string digits = std::to_string(map.at(c.x, c.y, c.layer));
    bytes.push_back(' ');
    bytes.insert(bytes.end(), digits.begin(), digits.end());
    for (char b : {' ', '\r', '\n'}) bytes.push_back(static_cast<uint8_t>(b));
  }
  return bytes;
}

void saveMap(Game& g) { g.run.platform->files().writeAtomically(kMapFileName, mapFileBytes(g.tileMap)); }

void placeTile(GameState& g, int layer) {
  const Actor& player = g.actors[0];
  if (layer < 0 || layer > 2 || !editableCell(player.tileX, player.tileY)) return;
  // Only the low byte is kept: 256 becomes 0 and -1 becomes 255.
  g.tileMap.at(player.tileX, player.tileY, layer) = static_cast<uint8_t>(g.selectedTile & 0xFF);
}

void toggleWall(GameState& g) {
  const Actor& player = g.actors[0];
  if (!editableCell(player.tileX, player.tileY)) return;
  uint8_t& cell = g.tileMap.at(player.tileX, player.tileY, 3);
  cell = cell == 1 ? 0 : 1;
}

}  // namespace qm
