#pragma once
// A Tiled map as its TMX or JSON file states it, before anything is checked
// against the engine's map: the readers only parse, the import judges.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/printable_text.h"

namespace qm::tools {

// A number of the file; empty when the file leaves it out.
using FileNumber = std::optional<int64_t>;

// Layers beyond this size are refused before all their cells are read.
inline constexpr size_t kMostLayerCells = 100 * 100;
// Groups inside groups, deeper than any map needs.
inline constexpr int kDeepestGroup = 64;

struct TiledTileset {
  std::string label;   // for messages: `the tileset "tiles"` or `... (in "sets/tiles.tsx")`
  std::string source;  // an external tileset's file, as the map names it; empty when embedded
  uint32_t firstGid = 0;
  std::string name;
  FileNumber tileCount, tileWidth, tileHeight, spacing, margin, columns;
  bool hasImage = false;  // one picture cut into tiles (not an image collection)
  FileNumber imageWidth, imageHeight;
  FileNumber offsetX, offsetY;  // the drawing offset of its tiles
};

// The cells of a tile layer: already numbers (XML tiles, a JSON array) or
// CSV / base64 text still to decode.
struct TiledLayerData {
  std::optional<std::vector<uint32_t>> gids;
  std::string encoding, compression, text;
  bool chunked = false;  // an infinite map's chunks
  // The first of the numbers that could not be read, and why.
  std::optional<size_t> badCell;
  std::string badCellReason;
};

struct TiledLayer {
  std::string kind;  // "layer", "objectgroup", "imagelayer"
  std::string path;  // the names of its groups and its own, joined by "/"
  std::string name;
  FileNumber width, height;
  double offsetX = 0, offsetY = 0;  // where Tiled draws it, its groups' offsets added
  TiledLayerData data;
};

// How messages name a tileset: `the tileset "tiles"`, with its file when it has one.
inline std::string tilesetLabel(const std::string& name, const std::string& source) {
  std::string label = "the tileset \"" + printableName(name) + "\"";
  if (!source.empty()) label += " (in \"" + printableName(source) + "\")";
  return label;
}

struct TiledMap {
  std::string orientation;
  bool infinite = false;
  FileNumber width, height, tileWidth, tileHeight;
  std::vector<TiledTileset> tilesets;
  std::vector<TiledLayer> layers;  // groups opened: the layers inside them in drawing order
};

}  // namespace qm::tools
