#pragma once
// Tiled's JSON files: a map (.tmj, .json) and a tileset (.tsj), read as
// they stand. Throws std::runtime_error with the reason;
// a cell that cannot be read is kept in its layer's data for the import to name.
#include <string>

#include "tiled_map.h"

namespace qm::tools {

TiledMap readTmjMap(const std::string& text);
// An external tileset; `source` is its path as the map names it.
TiledTileset readTsjTileset(const std::string& text, const std::string& source);

}  // namespace qm::tools
