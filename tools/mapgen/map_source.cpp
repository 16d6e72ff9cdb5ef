/*
 * Reads a line-based map source and builds the engine's cells from it. Lines before "map" define
 * tile names, kinds of cell and an optional fill kind; each non-empty line after it is a map row.
 * Names are looked up as a kind is read, so a tile must be defined above the kinds that use it.
 * Once the size and fill are checked, one pass sets all four layers of each cell and a second lays
 * the overhangs over layer 2.
 */
#include "map_source.h"

#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <stdexcept>

#include "core/printable_text.h"

namespace qm::mapgen {

namespace {

// A layer entry: one tile, or several separated by "|" of which each cell
// takes one by a fixed hash of its place, so grass does not look tiled.
using Choices = std::vector<uint8_t>;

// Holds tile values, not names, so defining a tile name again affects only the kinds that follow.
struct Kind {
  std::array<Choices, 3> layers;
  bool wall = false;
  std::optional<uint8_t> above;  // layer-2 tile put on the cell above (tree tops, eaves)
};

std::vector<std::string> words(const std::string& line) {
  std::istringstream in(line);
  std::vector<std::string> out;
  for (std::string w; in >> w;) out.push_back(w);
  return out;
}

// The result depends only on the place and the number of choices, so a rebuild gives the same map.
// With three choices, cells (0,0), (1,0) and (0,1) take entries 0, 1 and 2. Layers with equally
// many choices take the same entry at a cell. c must not be empty, or the remainder divides by
// zero.
uint8_t pick(const Choices& c, int x, int y) {
  const uint32_t h = uint32_t(x) * 73856093u ^ uint32_t(y) * 19349663u;
  return c[(h >> 4) % c.size()];
}

}  // namespace

TileMap buildMap(const std::filesystem::path& source) {
  std::ifstream in(source, std::ios::binary);
  if (!in) throw std::runtime_error("cannot open " + printableName(source.string()));
  std::map<std::string, uint8_t> tiles{{"-", 255}};
  std::map<char, Kind> kinds;
  std::vector<std::string> rows;
  std::vector<int> rowLines;  // the source line of each map row
  std::optional<char> fill;
  bool inMap = false;
  int lineNo = 0;
  auto fault = [&](const std::string& what) { return std::runtime_error("line " + std::to_string(lineNo) + ": " + what); };

  auto tileValue = [&](const std::string& name) -> uint8_t {
    if (const auto it = tiles.find(name); it != tiles.end()) return it->second;
    throw fault("unknown tile '" + printableName(name) + "'");
  };
  // The result has at least one entry: the words passed in are not empty, and an empty part, as in
  // "a||b", is refused as an unknown tile.
  auto choices = [&](const std::string& alternatives) {
    Choices c;
    std::istringstream parts(alternatives);
    for (std::string p; std::getline(parts, p, '|');) c.push_back(tileValue(p));
    return c;
  };

  for (std::string line; std::getline(in, line);) {
    ++lineNo;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (inMap) {
      // Blank lines are skipped but still counted, which is why each row keeps its own source
      // line. Nothing ends the map section, and "#" is an ordinary cell character in it.
      if (line.empty()) continue;
      if (line.size() > size_t(mapSize))
        throw fault("a map row holds at most 100 characters, not " + std::to_string(line.size()));
      if (rows.size() == size_t(mapSize)) throw fault("the map holds at most 100 rows");
      rows.push_back(line);
      rowLines.push_back(lineNo);
      continue;
    }
    const auto w = words(line);
    if (w.empty() || w[0][0] == '#') continue;
    if (w[0] == "tile" && w.size() == 3) {
      size_t used = 0;
      int value = -1;
      try {
        value = std::stoi(w[2], &used);
      } catch (const std::exception&) {
      }
      // Text that stoi rejects leaves value at -1, and used catches trailing characters: "12x"
      // reads as 12 but uses 2 of its 3 characters.
      if (value < 0 || value > 255 || used != w[2].size())
        throw fault("a tile number is 0..255, not '" + printableName(w[2]) + "'");
      tiles[w[1]] = uint8_t(value);
    } else if (w[0] == "kind" && (w.size() == 6 || w.size() == 7) && w[1].size() == 1) {
      Kind k;
      for (int l = 0; l < 3; ++l) k.layers[size_t(l)] = choices(w[size_t(2 + l)]);
      // The words are: kind, character, three layers, wall or open, and optionally the tile for
      // the cell above.
      k.wall = w[5] == "wall";
      if (!k.wall && w[5] != "open") throw fault("wall or open");
      if (w.size() == 7) k.above = tileValue(w[6]);
      kinds[w[1][0]] = k;
    } else if (w[0] == "fill" && w.size() == 2 && w[1].size() == 1) {
      fill = w[1][0];
    } else if (w[0] == "map") {
      inMap = true;
    } else {
      throw fault("cannot read '" + printableName(line) + "'");
    }
  }
  if (rows.empty()) throw std::runtime_error("the map has no rows (a \"map\" line, then one line per row)");
  bool full = rows.size() == size_t(mapSize);
  for (const std::string& row : rows) full = full && row.size() == size_t(mapSize);
  if (!full && !fill)
    throw std::runtime_error("the map is smaller than 100 x 100: name the kind of the cells outside it with a "
                             "\"fill CHAR\" line");
  // Checked only after the whole file is read, so the fill line may stand before its kind. With
  // the size check above, this guarantees that kindAt finds a fill kind whenever it needs one.
  if (fill && !kinds.count(*fill))
    throw std::runtime_error("fill: no kind '" + printableName(std::string(1, *fill)) + "'");

  // Cells outside the drawing take the fill kind.
  auto kindAt = [&](int x, int y) -> const Kind& {
    // Short rows are filled out on the right and missing rows at the bottom, so the drawing stays
    // in the top left corner.
    if (size_t(y) >= rows.size() || size_t(x) >= rows[size_t(y)].size()) return kinds.at(*fill);
    const char ch = rows[size_t(y)][size_t(x)];
    const auto it = kinds.find(ch);
    if (it == kinds.end())
      throw std::runtime_error("line " + std::to_string(rowLines[size_t(y)]) + ", column " + std::to_string(x + 1) +
                               " (cell x " + std::to_string(x) + ", y " + std::to_string(y) + "): no kind '" + ch + "'");
    return it->second;
  };
  TileMap map{};
  for (int y = 0; y < mapSize; ++y)
    for (int x = 0; x < mapSize; ++x) {
      // This pass looks up each cell, so an unknown character is reported here, first in row
      // order, and the overhang pass meets none. That pass starts at row 1 because row 0 has no
      // cell above it.
      const Kind& kind = kindAt(x, y);
      for (int l = 0; l < 3; ++l) map.at(x, y, l) = pick(kind.layers[size_t(l)], x, y);
      map.at(x, y, 3) = kind.wall ? 1 : 0;
    }
  // Overhangs go on after every cell has its own tiles, so they win.
  for (int y = 1; y < mapSize; ++y)
    for (int x = 0; x < mapSize; ++x)
      if (const auto& above = kindAt(x, y).above) map.at(x, y - 1, 2) = *above;
  return map;
}

}  // namespace qm::mapgen
