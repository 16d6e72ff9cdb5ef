/*
 * Builds the JSON form of an exported map from a MapDocument whose cells are already CSV text. The
 * header, tilesets and layers go into a JSON value with a marker string for each layer's cells;
 * after that value is dumped, each marker is replaced by its CSV rows in brackets.
 */
#include <nlohmann/json.hpp>

#include "map_document.h"
#include "tmx_layout.h"

namespace qm::tools {

namespace {

// Stands for a layer's cells until the rows are put in, one line each as
// Tiled's CSV has them, rather than a line per number.
std::string cellsMark(size_t layer) { return "@cells of layer " + std::to_string(layer) + "@"; }

}  // namespace

// The comparison is exact, so "town.JSON" does not count as a JSON name.
bool isJsonMapName(const std::filesystem::path& path) {
  const std::string ending = path.extension().string();
  return ending == ".tmj" || ending == ".json";
}

std::string tmjText(const MapDocument& doc) {
  using nlohmann::json;
  // Layer ids run from 1, so the next free id is the layer count plus one: 5 for four layers.
  json map = {{"type", "map"},
              {"version", "1.8"},
              {"orientation", "orthogonal"},
              {"renderorder", "right-down"},
              {"width", kTmxSide},
              {"height", kTmxSide},
              {"tilewidth", kTilePixels},
              {"tileheight", kTilePixels},
              {"infinite", false},
              {"compressionlevel", -1},
              {"backgroundcolor", doc.backgroundColour},
              {"nextlayerid", kLayerNames.size() + 1},
              {"nextobjectid", 1}};
  for (const ExportedTileset& set : doc.tilesets)
    map["tilesets"].push_back({{"firstgid", set.firstGid},
                               {"name", set.name},
                               {"tilewidth", kTilePixels},
                               {"tileheight", kTilePixels},
                               {"spacing", set.spacing},
                               {"margin", 0},
                               {"tilecount", set.tileCount},
                               {"columns", set.columns},
                               {"image", set.image},
                               {"imagewidth", set.imageWidth},
                               {"imageheight", set.imageHeight}});
  for (size_t layer = 0; layer < kLayerNames.size(); ++layer)
    map["layers"].push_back({{"id", layer + 1},
                             {"name", kLayerNames[layer]},
                             {"type", "tilelayer"},
                             {"width", kTmxSide},
                             {"height", kTmxSide},
                             {"x", 0},
                             {"y", 0},
                             {"opacity", static_cast<int>(layer) == kWallLayer ? 0.6 : 1.0},
                             {"visible", true},
                             {"data", cellsMark(layer)}});
  // An indented dump puts each array element on its own line, which is why the cells are not in
  // the value yet.
  std::string text = map.dump(1) + "\n";
  for (size_t layer = 0; layer < kLayerNames.size(); ++layer) {
    const std::string mark = "\"" + cellsMark(layer) + "\"";
    // The marker goes together with its quotes, turning a string into an array. The CSV text must
    // therefore be valid between brackets, with no comma after the last number. The search relies
    // on the loop above having written a marker for each layer.
    text.replace(text.find(mark), mark.size(), "[" + doc.csvLayers[layer] + "]");
  }
  return text;
}

}  // namespace qm::tools
