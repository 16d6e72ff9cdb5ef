#pragma once
// What an exported map file says, whichever of Tiled's formats it is
// written in: the two tilesets and the four layers as CSV rows.
#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace qm::tools {

struct ExportedTileset {
  uint32_t firstGid;
  const char* name;
  int tileCount, columns, spacing;
  std::string image;  // the picture's file name, beside the map
  int imageWidth, imageHeight;
};

struct MapDocument {
  std::string backgroundColour;  // "#rrggbb"
  std::vector<ExportedTileset> tilesets;
  std::array<std::string, 4> csvLayers;  // one line a row, between line ends
};

// Tiled's JSON map format for these names (.tmj, .json), else TMX.
bool isJsonMapName(const std::filesystem::path& path);

// The map in Tiled's JSON format.
std::string tmjText(const MapDocument& doc);

}  // namespace qm::tools
