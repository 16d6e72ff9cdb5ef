#include "map_source.h"

#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <stdexcept>

namespace qm::mapgen {

namespace {

// A layer entry: one tile, or several separated by "|" of which each cell
// takes one by a fixed hash of its place, so grass does not look tiled.
using Choices = std::vector<uint8_t>;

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

uint8_t pick(const Choices& c, int x, int y) {
  const uint32_t h = uint32_t(x) * 73856093u ^ uint32_t(y) * 19349663u;
  return c[(h >> 4) % c.size()];
}

}  // namespace

TileMap buildMap(const std::filesystem::path& source) {
  std::ifstream in(source);
  if (!in) throw std::runtime_error("cannot open " + source.string());
  std::map<std::string, uint8_t> tiles{{"-", 255}};
  std::map<char, Kind> kinds;
  std::vector<std::string> rows;
  bool inMap = false;
  int lineNo = 0;

  auto tileValue = [&](const std::string& name) -> uint8_t {
    if (const auto it = tiles.find(name); it != tiles.end()) return it->second;
    throw std::runtime_error("line " + std::to_string(lineNo) + ": unknown tile '" + name + "'");
  };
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
      if (line.empty()) continue;
      if (line.size() != size_t(mapSize))
        throw std::runtime_error("line " + std::to_string(lineNo) + ": a map row holds 100 characters, not " +
                                 std::to_string(line.size()));
      rows.push_back(line);
      continue;
    }
    const auto w = words(line);
    if (w.empty() || w[0][0] == '#') continue;
    if (w[0] == "tile" && w.size() == 3) {
      tiles[w[1]] = uint8_t(std::stoi(w[2]));
    } else if (w[0] == "kind" && (w.size() == 6 || w.size() == 7) && w[1].size() == 1) {
      Kind k;
      for (int l = 0; l < 3; ++l) k.layers[size_t(l)] = choices(w[size_t(2 + l)]);
      k.wall = w[5] == "wall";
      if (!k.wall && w[5] != "open") throw std::runtime_error("line " + std::to_string(lineNo) + ": wall or open");
      if (w.size() == 7) k.above = tileValue(w[6]);
      kinds[w[1][0]] = k;
    } else if (w[0] == "map") {
      inMap = true;
    } else {
      throw std::runtime_error("line " + std::to_string(lineNo) + ": cannot read '" + line + "'");
    }
  }
  if (rows.size() != size_t(mapSize))
    throw std::runtime_error("the map needs 100 rows, found " + std::to_string(rows.size()));

  TileMap map{};
  for (int y = 0; y < mapSize; ++y)
    for (int x = 0; x < mapSize; ++x) {
      const char ch = rows[size_t(y)][size_t(x)];
      const auto it = kinds.find(ch);
      if (it == kinds.end())
        throw std::runtime_error(std::string("row ") + std::to_string(y) + ": no kind '" + ch + "'");
      for (int l = 0; l < 3; ++l) map.at(x, y, l) = pick(it->second.layers[size_t(l)], x, y);
      map.at(x, y, 3) = it->second.wall ? 1 : 0;
    }
  // Overhangs go on after every cell has its own tiles, so they win.
  for (int y = 1; y < mapSize; ++y)
    for (int x = 0; x < mapSize; ++x)
      if (const auto& above = kinds[rows[size_t(y)][size_t(x)]].above)
        map.at(x, y - 1, 2) = *above;
  return map;
}

}  // namespace qm::mapgen
