#pragma once
// Tiled's XML files: a TMX map and a TSX tileset, read as they stand.
// Throws std::runtime_error with the reason;
// a cell that cannot be read is kept in its layer's data for the import to name.
#include <string>

#include "tiled_map.h"

namespace qm::tools {

TiledMap readTmxMap(const std::string& text);
// An external tileset; `source` is its path as the map names it.
TiledTileset readTsxTileset(const std::string& text, const std::string& source);

}  // namespace qm::tools
