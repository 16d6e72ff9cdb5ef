/*
 * Writes the map as text in which each distinct cell, three tile numbers and a wall flag, has its
 * own character. One pass over the map hands out characters in order of first appearance, collects
 * the tiles in use and builds the rows. The tile and kind lines are put before the rows
 * afterwards, because they are known only when the pass is done.
 */
#include "text_export.h"

#include <array>
#include <map>
#include <set>
#include <stdexcept>

#include "tmx_layout.h"

namespace qm::tools {

namespace {

// Every character a kind can be: printable, no blank. The common ones first.
const std::string kKindCharacters =
    ".#=~-_+*:;,'`^\"!?%&$@/\\|<>()[]{}0123456789"
    "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";

using Cell = std::array<uint8_t, 4>;  // layers 0..2, wall

// Tile 7 is "t7". The tile and kind lines both take their names from here, so they agree.
std::string tileName(uint8_t value) { return value == kEmptyCell ? "-" : "t" + std::to_string(value); }

}  // namespace

TextExport mapSourceText(const TileMap& map) {
  TextExport result;
  std::map<Cell, char> kinds;
  std::vector<Cell> order;
  std::set<uint8_t> tiles;
  std::string rows;
  int lossy = 0;
  std::string first;
  for (int y = 0; y < kTmxSide; ++y) {
    for (int x = 0; x < kTmxSide; ++x) {
      Cell cell{map.at(x, y, 0), map.at(x, y, 1), map.at(x, y, 2), map.at(x, y, kWallLayer)};
      // A source knows only wall and open. Any other value is set to 0 before the lookup, so the
      // cell shares the kind of an equal open cell and uses up no character of its own.
      if (cell[3] != 0 && cell[3] != kWallCell) {
        if (lossy++ == 0) first = "x " + std::to_string(x) + ", y " + std::to_string(y) + " holds " + std::to_string(cell[3]);
        cell[3] = 0;
      }
      auto it = kinds.find(cell);
      if (it == kinds.end()) {
        // `order.size()` is also the index of the next free character, so a new cell must be
        // refused once all are taken.
        if (order.size() == kKindCharacters.size())
          throw std::runtime_error("the map holds more than " + std::to_string(kKindCharacters.size()) +
                                   " different cells (layers 0..2 and wall together), more than a text source can name");
        it = kinds.emplace(cell, kKindCharacters[order.size()]).first;
        order.push_back(cell);
        for (int l = 0; l < 3; ++l)
          if (cell[size_t(l)] != kEmptyCell) tiles.insert(cell[size_t(l)]);
      }
      rows += it->second;
    }
    rows += "\n";
  }
  if (lossy > 0)
    result.warnings.push_back(std::to_string(lossy) + " cell(s) of layer 3 (first: " + first +
                              ") will read back as 0 (passable)");

  std::string& out = result.text;
  out = "# The map as a map source: build it with\n#   quillmarsh-mapgen THIS_FILE maps/rpgmap.dat\n"
        "# \"tile NAME NUMBER\" names a tile of the map sheet, \"kind CHAR LAYER0 LAYER1 LAYER2 wall|open\"\n"
        "# what one character of the map puts on a cell (\"-\" = no tile).\n\n";
  for (uint8_t t : tiles) out += "tile " + tileName(t) + " " + std::to_string(t) + "\n";
  out += "\n";
  for (const Cell& cell : order)
    out += std::string("kind ") + kinds[cell] + " " + tileName(cell[0]) + " " + tileName(cell[1]) + " " +
           tileName(cell[2]) + (cell[3] == kWallCell ? " wall\n" : " open\n");
  out += "\nmap\n" + rows;
  return result;
}

}  // namespace qm::tools
