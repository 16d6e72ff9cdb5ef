/*
 * Exports the loaded map for Tiled as a map file and two PNG tileset pictures, or just the
 * pictures. Cells become global tile ids in CSV text, collected with the tileset descriptions in a
 * MapDocument that is then written out as TMX or JSON, depending on the file name. Picture names
 * derive from the map's name, so both exports address the same files. Everything is built in
 * memory first and then handed over as one staged write.
 */
#include "tmx_export.h"

#include <cstdio>
#include <pugixml.hpp>
#include <sstream>
#include <stdexcept>
#include <utility>

#include "files/atomic_writer.h"
#include "files/unicode_paths.h"
#include "files/png/png_writer.h"
#include "map_document.h"
#include "platform/platform.h"
#include "tmx_layout.h"

namespace qm::tools {

namespace {

namespace fs = std::filesystem;

// The map tiles on the sheet grid; colour 0 is transparent, as the engine
// draws map tiles with key 0.
std::vector<uint8_t> tilesetPicture(const Game& g) {
  // Starts fully transparent, so skipped pixels and the spacing between tiles need no further
  // work.
  std::vector<uint8_t> rgba(static_cast<size_t>(kSheetWidth * kSheetHeight) * 4, 0);
  const auto& registers = g.run.platform->colourRegisters();
  for (int slot = 0; slot < kSheetTiles; ++slot) {
    // Each slot takes kTileBlockBytes in mapTiles, and its pixels begin 4 bytes in, row by row.
    const uint8_t* pixels = g.mapTiles.data() + static_cast<size_t>(slot) * kTileBlockBytes + 4;
    // Slots fill the sheet from left to right, then downwards, the order in which Tiled numbers a
    // tileset's tiles. Tile number and slot are therefore equal, and each step includes the
    // spacing.
    const int left = (slot % kSheetColumns) * (kTilePixels + kSheetSpacing);
    const int top = (slot / kSheetColumns) * (kTilePixels + kSheetSpacing);
    for (int y = 0; y < kTilePixels; ++y)
      for (int x = 0; x < kTilePixels; ++x) {
        const uint8_t index = pixels[y * kTilePixels + x];
        if (index == 0) continue;
        const Rgb6& c = registers[index];
        uint8_t* out = &rgba[(static_cast<size_t>(top + y) * kSheetWidth + static_cast<size_t>(left + x)) * 4];
        out[0] = expandComponent(c.r);
        out[1] = expandComponent(c.g);
        out[2] = expandComponent(c.b);
        out[3] = 255;
      }
  }
  return rgba;
}

// A red frame with a cross: plain to see over any tile.
std::vector<uint8_t> wallPicture() {
  std::vector<uint8_t> rgba(static_cast<size_t>(kTilePixels * kTilePixels) * 4, 0);
  for (int y = 0; y < kTilePixels; ++y)
    for (int x = 0; x < kTilePixels; ++x) {
      const bool edge = x == 0 || y == 0 || x == kTilePixels - 1 || y == kTilePixels - 1;
      // Keeps the border and both diagonals. With 16 pixel tiles, row 3 is painted at x 0, 3, 12
      // and 15.
      if (!edge && x != y && x != kTilePixels - 1 - y) continue;
      uint8_t* out = &rgba[static_cast<size_t>(y * kTilePixels + x) * 4];
      // Green and blue stay 0 from the initial fill, leaving opaque red.
      out[0] = 255;
      out[3] = 255;
    }
  return rgba;
}

// Only the last extension is dropped: "town.tmx" gives "town.tiles.png". "town.json" gives the
// same name, so maps that differ only in extension share their pictures.
std::string tilesImageName(const fs::path& tmx) { return utf8Name(tmx.stem()) + ".tiles.png"; }
std::string wallImageName(const fs::path& tmx) { return utf8Name(tmx.stem()) + ".walls.png"; }
// In the map's folder, spelt with the separator the map's name was given with.
fs::path besideMap(const fs::path& map, const std::string& name) {
  return fs::path(map).replace_filename(pathFromUtf8(name));
}

std::string backgroundColour(const Game& g) {
  const Rgb6& c = g.run.platform->colourRegisters()[0];
  // Holds "#", six hex digits and the closing zero.
  char text[8];
  std::snprintf(text, sizeof text, "#%02x%02x%02x", expandComponent(c.r), expandComponent(c.g), expandComponent(c.b));
  return text;
}

std::string cellName(int x, int y, int layer) {
  return "x " + std::to_string(x) + ", y " + std::to_string(y) + ", layer " + std::to_string(layer);
}

// Global tile id of a cell, and whether the value survives the round trip.
uint32_t gidOf(uint8_t value, int layer, bool& exact) {
  exact = true;
  // Only kWallCell and 0 have a counterpart in Tiled here. Another value is written as no tile and
  // reported as inexact.
  if (layer == kWallLayer) {
    if (value == kWallCell) return kWallGid;
    exact = value == 0;
    return 0;
  }
  // Value 5 becomes kTilesFirstGid + 5. A value past the sheet also becomes gid 0, which is exact
  // only for kEmptyCell, as gid 0 is read back as that value.
  if (value < kSheetTiles) return kTilesFirstGid + value;
  exact = value == kEmptyCell;
  return 0;
}

// The rows start on a fresh line and end with a line break, and the same text serves the XML data
// element and the JSON array.
std::string csvLayer(const GameState& g, int layer, std::vector<std::string>& warnings) {
  std::ostringstream csv;
  csv << "\n";
  int lossy = 0;
  std::string first;
  for (int y = 0; y < kTmxSide; ++y) {
    for (int x = 0; x < kTmxSide; ++x) {
      bool exact = true;
      csv << gidOf(g.tileMap.at(x, y, layer), layer, exact);
      // The counter goes up only for inexact cells, and the position and old value are kept for
      // the first of them.
      if (!exact && lossy++ == 0) first = cellName(x, y, layer) + " holds " + std::to_string(g.tileMap.at(x, y, layer));
      // Row ends keep their comma; only the very last cell goes without, since a trailing comma
      // would break the JSON array.
      if (x + 1 < kTmxSide || y + 1 < kTmxSide) csv << ",";
    }
    csv << "\n";
  }
  // One warning sums up the layer, however many cells are affected.
  if (lossy > 0)
    warnings.push_back(std::to_string(lossy) + " cell(s) of layer " + std::to_string(layer) + " (first: " + first +
                       ") will read back as " + (layer == kWallLayer ? "0 (passable)" : "255 (empty)"));
  return csv.str();
}

void addTileset(pugi::xml_node map, const ExportedTileset& tileset) {
  pugi::xml_node set = map.append_child("tileset");
  set.append_attribute("firstgid") = tileset.firstGid;
  set.append_attribute("name") = tileset.name;
  set.append_attribute("tilewidth") = kTilePixels;
  set.append_attribute("tileheight") = kTilePixels;
  // TMX takes a missing spacing as 0, so the wall tileset goes without the attribute.
  if (tileset.spacing != 0) set.append_attribute("spacing") = tileset.spacing;
  set.append_attribute("tilecount") = tileset.tileCount;
  set.append_attribute("columns") = tileset.columns;
  pugi::xml_node picture = set.append_child("image");
  picture.append_attribute("source") = tileset.image.c_str();
  picture.append_attribute("width") = tileset.imageWidth;
  picture.append_attribute("height") = tileset.imageHeight;
}

std::string tmxText(const MapDocument& doc) {
  pugi::xml_document xml;
  pugi::xml_node decl = xml.append_child(pugi::node_declaration);
  decl.append_attribute("version") = "1.0";
  decl.append_attribute("encoding") = "UTF-8";
  pugi::xml_node map = xml.append_child("map");
  map.append_attribute("version") = "1.8";
  map.append_attribute("orientation") = "orthogonal";
  map.append_attribute("renderorder") = "right-down";
  map.append_attribute("width") = kTmxSide;
  map.append_attribute("height") = kTmxSide;
  map.append_attribute("tilewidth") = kTilePixels;
  map.append_attribute("tileheight") = kTilePixels;
  map.append_attribute("infinite") = 0;
  map.append_attribute("backgroundcolor") = doc.backgroundColour.c_str();
  map.append_attribute("nextlayerid") = static_cast<int>(kLayerNames.size()) + 1;
  map.append_attribute("nextobjectid") = 1;
  for (const ExportedTileset& set : doc.tilesets) addTileset(map, set);
  for (int layer = 0; layer < static_cast<int>(kLayerNames.size()); ++layer) {
    pugi::xml_node node = map.append_child("layer");
    node.append_attribute("id") = layer + 1;
    node.append_attribute("name") = kLayerNames[static_cast<size_t>(layer)];
    node.append_attribute("width") = kTmxSide;
    node.append_attribute("height") = kTmxSide;
    // Lets the map tiles show through the wall markers in Tiled; the cell values are unaffected.
    if (layer == kWallLayer) node.append_attribute("opacity") = "0.6";
    pugi::xml_node data = node.append_child("data");
    data.append_attribute("encoding") = "csv";
    data.append_child(pugi::node_pcdata).set_value(doc.csvLayers[static_cast<size_t>(layer)].c_str());
  }
  std::ostringstream text;
  xml.save(text, " ", pugi::format_default, pugi::encoding_utf8);
  return text.str();
}

// The three files appear together or not at all.
void writeAll(const std::vector<std::pair<fs::path, std::vector<uint8_t>>>& files) {
  StagedWrites writes(SpecialTargets::WriteInto);
  // Remembers which file to name in the error: the one being staged or, when the commit fails, the
  // first of the list. The list must therefore not be empty.
  const fs::path* current = nullptr;
  try {
    for (const auto& [path, bytes] : files) {
      current = &path;
      writes.add(path, bytes);
    }
    current = &files.front().first;
    writes.commit();
  } catch (const WriteError& e) {
    throw std::runtime_error(utf8Name(*current) + ": cannot write the file (" + e.what() + ")");
  }
}

}  // namespace

// Uses the same naming and drawing functions as exportTmx, so the new pictures land where the map
// file already points.
ExportResult exportTilesets(const Game& g, const fs::path& out) {
  const fs::path tilesImage = besideMap(out, tilesImageName(out));
  const fs::path wallImage = besideMap(out, wallImageName(out));
  writeAll({{tilesImage, encodePng(kSheetWidth, kSheetHeight, true, tilesetPicture(g))},
            {wallImage, encodePng(kTilePixels, kTilePixels, true, wallPicture())}});
  return {{tilesImage, wallImage}, {}};
}

ExportResult exportTmx(const Game& g, const fs::path& out) {
  ExportResult result;
  const std::string tilesImage = tilesImageName(out);
  const std::string wallImage = wallImageName(out);

  MapDocument doc;
  // What the game shows where no tile covers a cell: colour 0 of the cleared frame.
  doc.backgroundColour = backgroundColour(g);
  // The names and first gids must agree with the ids gidOf writes and with the names the import
  // looks for; a change on one side alone breaks reading the map back.
  doc.tilesets = {{kTilesFirstGid, kTilesetName, kSheetTiles, kSheetColumns, kSheetSpacing, tilesImage, kSheetWidth,
                   kSheetHeight},
                  {kWallGid, kWallTilesetName, 1, 1, 0, wallImage, kTilePixels, kTilePixels}};
  // The wall layer goes through the same loop; csvLayer tells it apart by its index and adds its
  // warnings to the result.
  for (int layer = 0; layer < static_cast<int>(kLayerNames.size()); ++layer)
    doc.csvLayers[static_cast<size_t>(layer)] = csvLayer(g, layer, result.warnings);
  const std::string tmx = isJsonMapName(out) ? tmjText(doc) : tmxText(doc);
  const fs::path tilesFile = besideMap(out, tilesImage);
  const fs::path wallFile = besideMap(out, wallImage);
  // All the bytes are computed before writeAll starts, so a failure while encoding leaves the
  // files on disk untouched.
  writeAll({{out, std::vector<uint8_t>(tmx.begin(), tmx.end())},
            {tilesFile, encodePng(kSheetWidth, kSheetHeight, true, tilesetPicture(g))},
            {wallFile, encodePng(kTilePixels, kTilePixels, true, wallPicture())}});
  // The map file comes first, as ExportResult promises.
  result.written = {out, tilesFile, wallFile};
  return result;
}

}  // namespace qm::tools
