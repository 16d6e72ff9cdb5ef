#pragma once
// Writing the map as a TMX file with CSV layers, beside it the two tileset
// pictures: the map tiles through the map palette, and the wall marker.
#include <filesystem>
#include <string>
#include <vector>

#include "core/run_context.h"

namespace qm::tools {

struct ExportResult {
  std::vector<std::filesystem::path> written;  // the TMX file first
  std::vector<std::string> warnings;           // cells that cannot come back unchanged
};

// The map, mapTiles and the colour registers must be loaded already.
ExportResult exportTmx(const Game& g, const std::filesystem::path& out);
// Only the two tileset pictures the TMX file `out` names, which stays as
// it is: for a map being edited in Tiled after the tiles have changed.
ExportResult exportTilesets(const Game& g, const std::filesystem::path& out);

}  // namespace qm::tools
