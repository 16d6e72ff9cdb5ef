/*
 * Reads a TMX file back into a new TileMap. After parsing, the map's shape is checked, its
 * tilesets are sorted for gid lookup and its top-level layers are gathered by name; then each
 * engine layer is decoded and translated cell by cell. Unknown layers only cause a warning, while
 * anything wrong in a needed part throws, so the caller never receives a half-filled map.
 */
#include "tmx_import.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <map>
#include <pugixml.hpp>
#include <stdexcept>

#include "core/printable_text.h"
#include "layer_data.h"
#include "tmx_layout.h"

namespace qm::tools {

namespace {

[[noreturn]] void refuse(const std::string& why) { throw std::runtime_error(why); }

std::string inQuotes(const std::string& s) { return "\"" + printableName(s) + "\""; }

struct Tileset {
  uint32_t firstGid = 0;
  std::string name;
  uint32_t tileCount = 0;
};

std::string loadText(const std::filesystem::path& in) {
  // Binary mode keeps the bytes as they are, line ends included.
  std::ifstream file(in, std::ios::binary);
  if (!file) refuse("cannot open the file");
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// load_buffer works on its own copy, so the document does not depend on the text afterwards.
void parse(pugi::xml_document& doc, const std::string& text) {
  const pugi::xml_parse_result parsed = doc.load_buffer(text.data(), text.size());
  if (parsed) return;
  // The offset is held within the text so that the count below cannot run past its end.
  const size_t offset = std::min(static_cast<size_t>(std::max<ptrdiff_t>(parsed.offset, 0)), text.size());
  const long line = 1 + std::count(text.begin(), text.begin() + static_cast<ptrdiff_t>(offset), '\n');
  refuse("line " + std::to_string(line) + ": not well-formed XML (" + parsed.description() + ")");
}

// A missing size reads as 0 and is refused like a wrong one, while a missing "infinite" counts as
// finite.
void checkShape(const pugi::xml_node& map) {
  const std::string orientation = map.attribute("orientation").value();
  if (orientation != "orthogonal") refuse("the map is " + inQuotes(orientation) + ", not orthogonal");
  if (map.attribute("infinite").as_int(0) != 0) refuse("the map is infinite; the engine's map is 100x100 cells");
  const int width = map.attribute("width").as_int(0), height = map.attribute("height").as_int(0);
  if (width != kTmxSide || height != kTmxSide)
    refuse("the map is " + std::to_string(width) + "x" + std::to_string(height) + " cells; it must be 100x100");
  const int tw = map.attribute("tilewidth").as_int(0), th = map.attribute("tileheight").as_int(0);
  if (tw != kTilePixels || th != kTilePixels)
    refuse("the map has " + std::to_string(tw) + "x" + std::to_string(th) + " pixel tiles; they must be 16x16");
}

std::vector<Tileset> readTilesets(const pugi::xml_node& map) {
  std::vector<Tileset> sets;
  for (pugi::xml_node node : map.children("tileset")) {
    Tileset set{node.attribute("firstgid").as_uint(0), node.attribute("name").value(),
                node.attribute("tilecount").as_uint(0)};
    if (node.attribute("source"))
      refuse("the tileset " + inQuotes(node.attribute("source").value()) +
             " is an external file; embed it in the map (Tiled: Map > Embed Tilesets)");
    // Gid 0 means "no tile" in a layer, so no tileset can start there; a missing or unreadable
    // number also reads as 0.
    if (set.firstGid == 0) refuse("the tileset " + inQuotes(set.name) + " has no firstgid");
    sets.push_back(set);
  }
  // CellReader::value depends on this order when it picks the last tileset that starts at or below
  // a gid.
  std::sort(sets.begin(), sets.end(), [](const Tileset& a, const Tileset& b) { return a.firstGid < b.firstGid; });
  return sets;
}

// Cell value of a gid on a layer, or a refusal.
class CellReader {
 public:
  explicit CellReader(std::vector<Tileset> sets) : sets_(std::move(sets)) {}

  uint8_t value(uint32_t gid, int layer) const {
    // Must come before the lookup: the flags share the number with the tile id and would make it
    // look like a huge id.
    if (gid & kGidFlagBits) refuse("a flipped or rotated tile, which the engine cannot draw");
    // No tile means passable on the wall layer and kEmptyCell on the others, the reverse of what
    // the export writes.
    if (gid == 0) return layer == kWallLayer ? 0 : kEmptyCell;
    const Tileset* set = nullptr;
    // The last match wins. With tilesets starting at 1 and 127, gid 130 belongs to the second and
    // is its tile 3.
    for (const Tileset& s : sets_)
      if (s.firstGid <= gid) set = &s;
    // A tileset that states no tile count, or 0, is taken to hold one tile. The subtraction cannot
    // wrap, since the chosen set starts at or below the gid.
    if (set == nullptr || gid - set->firstGid >= std::max<uint32_t>(set->tileCount, 1))
      refuse("tile id " + std::to_string(gid) + ", which no tileset of the map holds");
    const uint32_t local = gid - set->firstGid;
    // Tilesets are recognised by name, so their order and first gids may differ from those the
    // export wrote.
    if (set->name == kTilesetName) {
      if (layer == kWallLayer) refuse("a map tile on the wall layer; it takes only the wall tile");
      if (local >= static_cast<uint32_t>(kSheetTiles))
        refuse("tile " + std::to_string(local) + " of " + inQuotes(kTilesetName) + ", which the sheet lacks (0..125)");
      return static_cast<uint8_t>(local);
    }
    if (set->name == kWallTilesetName) {
      if (layer != kWallLayer) refuse("the wall tile on a tile layer; walls go on the layer \"walls\"");
      if (local != 0)
        refuse("tile " + std::to_string(local) + " of " + inQuotes(kWallTilesetName) + ", which has one tile");
      return kWallCell;
    }
    refuse("a tile of the tileset " + inQuotes(set->name) + "; only " + inQuotes(kTilesetName) + " and " +
           inQuotes(kWallTilesetName) + " can be stored in the map");
  }

 private:
  std::vector<Tileset> sets_;
};

}  // namespace

ImportResult importTmx(const std::filesystem::path& in) {
  const std::string text = loadText(in);
  pugi::xml_document doc;
  parse(doc, text);
  const pugi::xml_node map = doc.child("map");
  if (!map) refuse("this is not a TMX map (no <map> element)");
  checkShape(map);
  const CellReader cells(readTilesets(map));

  ImportResult result;
  std::map<std::string, pugi::xml_node> layers;
  for (pugi::xml_node node : map.children()) {
    const std::string kind = node.name();
    // Other children, such as tilesets and properties, are passed over without a warning.
    if (kind != "layer" && kind != "objectgroup" && kind != "imagelayer" && kind != "group") continue;
    const std::string name = node.attribute("name").value();
    // Only direct children of the map count. Groups are not opened, so a needed layer inside one
    // is reported as lacking further down.
    const bool ours = kind == "layer" && std::find_if(kLayerNames.begin(), kLayerNames.end(),
                                                      [&](const char* n) { return name == n; }) != kLayerNames.end();
    if (!ours) {
      result.warnings.push_back("the " + kind + " " + inQuotes(name) + " is not part of the map and is left out");
      continue;
    }
    // emplace does not replace an existing entry, so a failed insertion reveals the second layer
    // of that name.
    if (!layers.emplace(name, node).second) refuse("the layer " + inQuotes(name) + " appears twice");
  }

  result.map = std::make_unique<TileMap>();
  // Goes by the engine's layer order, with the index selecting the target layer; the order in the
  // file has no influence.
  for (int layer = 0; layer < static_cast<int>(kLayerNames.size()); ++layer) {
    const std::string name = kLayerNames[static_cast<size_t>(layer)];
    auto found = layers.find(name);
    if (found == layers.end()) refuse("the map lacks the layer " + inQuotes(name));
    const pugi::xml_node node = found->second;
    // A layer that states no size is taken to have the map's.
    const int width = node.attribute("width").as_int(kTmxSide), height = node.attribute("height").as_int(kTmxSide);
    if (width != kTmxSide || height != kTmxSide)
      refuse("the layer " + inQuotes(name) + " is " + std::to_string(width) + "x" + std::to_string(height) +
             " cells; it must be 100x100");
    std::vector<uint32_t> gids;
    try {
      // The loop below indexes the result without a check and relies on it holding the 10000 cells
      // asked for here.
      gids = decodeLayerData(node.child("data"), static_cast<size_t>(kTmxSide * kTmxSide));
    } catch (const std::runtime_error& e) {
      refuse("layer " + inQuotes(name) + ": " + e.what());
    }
    for (int y = 0; y < kTmxSide; ++y)
      for (int x = 0; x < kTmxSide; ++x) {
        try {
          // Cells are stored row by row: x 3, y 2 is entry 203.
          result.map->at(x, y, layer) = cells.value(gids[static_cast<size_t>(y * kTmxSide + x)], layer);
        } catch (const std::runtime_error& e) {
          // CellReader knows only the gid and the layer, so the position is added to its reason
          // here.
          refuse("layer " + inQuotes(name) + ", cell x " + std::to_string(x) + ", y " + std::to_string(y) + ": " +
                 e.what());
        }
      }
  }
  return result;
}

}  // namespace qm::tools
