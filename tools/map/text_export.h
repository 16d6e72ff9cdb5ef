#pragma once
// The map as the map builder's text source: one character per cell, each
// character a kind naming the cell's tiles on layers 0..2 and its wall.
// Building that source gives the same map file again.
#include <string>
#include <vector>

#include "core/game_state.h"

namespace qm::tools {

struct TextExport {
  std::string text;
  std::vector<std::string> warnings;  // cells that cannot come back unchanged
};

// Throws std::runtime_error when the map holds more different cells than
// a source has characters for.
TextExport mapSourceText(const TileMap& map);

}  // namespace qm::tools
