/*
 * Turns a Tiled map file into the engine's 100x100 map, or throws with a reason meant for the
 * user. The file is read as JSON or XML, external tilesets are filled in, and then the map's shape
 * and the tilesets are checked. Only after that are the four named layers decoded and each tile id
 * turned into a cell value by CellReader, which depends on those tileset checks. Things that can
 * be left out become warnings; whatever would change the map's meaning is refused.
 */
#include "tiled_import.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <sstream>
#include <stdexcept>

#include "bounded_read.h"
#include "core/printable_text.h"
#include "layer_data.h"
#include "tiled_map.h"
#include "tmj_reader.h"
#include "tmx_layout.h"
#include "tmx_reader.h"

namespace qm::tools {

namespace {

namespace fs = std::filesystem;

[[noreturn]] void refuse(const std::string& why) { throw std::runtime_error(why); }

std::string inQuotes(const std::string& s) { return "\"" + printableName(s) + "\""; }

// JSON or XML by the first character, as either kind of file begins; by the
// name's ending only when the text says nothing.
bool looksLikeJson(const std::string& text, const fs::path& name) {
  const auto first =
      std::find_if(text.begin(), text.end(), [](char c) { return !std::isspace(static_cast<unsigned char>(c)); });
  if (first != text.end() && (*first == '{' || *first == '[')) return true;
  if (first != text.end() && *first == '<') return false;
  // Reached by empty text and by text that starts with anything else, such as a byte order mark.
  const std::string ending = name.extension().string();
  return ending == ".tmj" || ending == ".json" || ending == ".tsj";
}

constexpr const char* kEmbedHint =
    "embed the tileset in the map (in Tiled: Embed Tileset, in the Tilesets view) or keep its file below the map's "
    "folder";

// External tilesets, read below the map's folder within what is left of the byte budget.
void loadExternalTilesets(TiledMap& map, const fs::path& folder, size_t budget) {
  // Keyed by the source as written, so a file that several tilesets name is read once and charged
  // to the budget once.
  std::map<std::string, TiledTileset> read;
  for (TiledTileset& set : map.tilesets) {
    if (set.source.empty()) continue;
    auto known = read.find(set.source);
    if (known == read.end()) {
      std::string text;
      try {
        text = readFileInside(folder, set.source, budget);
      } catch (const std::runtime_error& e) {
        refuse("the tileset file " + inQuotes(set.source) + " " + e.what() + "; " + kEmbedHint);
      }
      // Cannot wrap below zero, since readFileInside returns at most budget bytes.
      budget -= text.size();
      try {
        known = read.emplace(set.source, looksLikeJson(text, set.source) ? readTsjTileset(text, set.source)
                                                                         : readTsxTileset(text, set.source))
                    .first;
      } catch (const std::runtime_error& e) {
        refuse("the tileset file " + inQuotes(set.source) + ": " + e.what());
      }
    }
    // The first id belongs to the map and not to the tileset file, so it has to survive the
    // overwrite by the shared copy.
    const uint32_t firstGid = set.firstGid;
    set = known->second;
    set.firstGid = firstGid;
  }
}

std::string numberText(const FileNumber& n) { return n ? std::to_string(*n) : "none"; }

// An absent number is unequal to every number, so a map without a width or tile size is refused
// too and shown as "none".
void checkShape(const TiledMap& map) {
  if (map.orientation != "orthogonal") refuse("the map is " + inQuotes(map.orientation) + ", not orthogonal");
  if (map.infinite) refuse("the map is infinite; the engine's map is 100x100 cells");
  if (map.width != kTmxSide || map.height != kTmxSide)
    refuse("the map is " + numberText(map.width) + "x" + numberText(map.height) + " cells; it must be 100x100");
  if (map.tileWidth != kTilePixels || map.tileHeight != kTilePixels)
    refuse("the map has " + numberText(map.tileWidth) + "x" + numberText(map.tileHeight) +
           " pixel tiles; they must be 16x16");
}

// How the engine's pictures lie in a tileset, as the export writes them.
struct Geometry {
  int spacing, columns, tileCount, imageWidth, imageHeight;
  const char* said;
};
// The numbers agree with each other: 18 tiles of 16 pixels with 17 gaps are 305 wide, and 7 rows
// with 6 gaps are 118 high.
constexpr Geometry kSheetGeometry{kSheetSpacing, kSheetColumns, kSheetTiles, kSheetWidth, kSheetHeight,
                                  "16x16 tiles 1 pixel apart, no margin, 18 columns, 126 tiles, a 305x118 picture"};
constexpr Geometry kWallGeometry{0, 1, 1, kTilePixels, kTilePixels, "one 16x16 tile, a 16x16 picture"};

// Compares everything that decides which picture a tile id shows. With another column count or
// spacing the ids would still be valid but mean other tiles in Tiled than in the game.
void checkGeometry(const TiledTileset& set, const Geometry& want) {
  const std::string why = "; Tiled would show other pictures than the game, which draws " + std::string(want.said) +
                          " (as quillmarsh-map export writes the tileset)";
  if (!set.hasImage) refuse(set.label + " has no picture of its own (it is an image collection)" + why);
  const struct {
    const char* what;
    FileNumber have;
    int64_t want;
  } facts[] = {
      {"tile width", set.tileWidth, kTilePixels},
      {"tile height", set.tileHeight, kTilePixels},
      {"spacing", set.spacing.value_or(0), want.spacing},
      {"margin", set.margin.value_or(0), 0},
      {"columns", set.columns, want.columns},
      {"tile count", set.tileCount, want.tileCount},
      {"picture width", set.imageWidth, want.imageWidth},
      {"picture height", set.imageHeight, want.imageHeight},
      {"tile offset x", set.offsetX.value_or(0), 0},
      {"tile offset y", set.offsetY.value_or(0), 0},
  };
  for (const auto& fact : facts)
    if (fact.have != fact.want)
      refuse(set.label + " has the " + fact.what + " " + numberText(fact.have) + " where the game's is " +
             std::to_string(fact.want) + why);
}

// Makes the list fit for CellReader: each set has a tile count between 0 and 2^32 - 1, and the
// sets are ordered by first id. Tilesets with other names are let through here, as they do no harm
// until a cell uses one.
std::vector<TiledTileset> checkedTilesets(std::vector<TiledTileset> sets) {
  for (const TiledTileset& set : sets) {
    if (!set.tileCount) refuse(set.label + " has no tilecount, so its tiles cannot be told from the next tileset's");
    if (*set.tileCount < 0 || *set.tileCount > 0xFFFFFFFF)
      refuse(set.label + " has the tilecount " + numberText(set.tileCount));
    if (set.name == kTilesetName) checkGeometry(set, kSheetGeometry);
    if (set.name == kWallTilesetName) checkGeometry(set, kWallGeometry);
  }
  std::sort(sets.begin(), sets.end(),
            [](const TiledTileset& a, const TiledTileset& b) { return a.firstGid < b.firstGid; });
  return sets;
}

// Cell value of a gid on a layer, or a refusal.
class CellReader {
 public:
  // Expects the list from checkedTilesets; value relies on its order and reads each tileCount
  // without testing it.
  explicit CellReader(std::vector<TiledTileset> sets) : sets_(std::move(sets)) {}

  uint8_t value(uint32_t gid, int layer) const {
    // Tested first, because the flags are part of the id and would make it look like a huge
    // unknown tile.
    if (gid & kGidFlagBits) refuse("a flipped or rotated tile, which the engine cannot draw");
    // An id of 0 means no tile, which is stored as 0 on the wall layer but as kEmptyCell on the
    // others.
    if (gid == 0) return layer == kWallLayer ? 0 : kEmptyCell;
    const TiledTileset* set = nullptr;
    // The last set that starts at or below gid is the one that can own it. With the sheet at 1 and
    // the wall at 127, id 20 is tile 19 of the sheet and id 127 is tile 0 of the wall.
    for (const TiledTileset& s : sets_)
      if (s.firstGid <= gid) set = &s;
    // Catches an id below the first set as well as one in a gap after a set's last tile.
    if (set == nullptr || gid - set->firstGid >= static_cast<uint64_t>(*set->tileCount))
      refuse("tile id " + std::to_string(gid) + ", which no tileset of the map holds");
    const uint32_t local = gid - set->firstGid;
    if (set->name == kTilesetName) {
      if (layer == kWallLayer) refuse("a map tile on the wall layer; it takes only the wall tile");
      // Fits a byte, because checkGeometry holds this tileset to 126 tiles.
      return static_cast<uint8_t>(local);
    }
    if (set->name == kWallTilesetName) {
      if (layer != kWallLayer) refuse("the wall tile on a tile layer; walls go on the layer \"walls\"");
      return kWallCell;
    }
    refuse("a tile of " + set->label + "; only " + inQuotes(kTilesetName) + " and " + inQuotes(kWallTilesetName) +
           " can be stored in the map");
  }

 private:
  std::vector<TiledTileset> sets_;
};

// Index 205 is x 5, y 2, counted from 0 as Tiled shows it.
std::string cellName(size_t index) {
  return "cell x " + std::to_string(index % kTmxSide) + ", y " + std::to_string(index / kTmxSide);
}

bool isMapLayerName(const std::string& name) {
  return std::find_if(kLayerNames.begin(), kLayerNames.end(), [&](const char* n) { return name == n; }) !=
         kLayerNames.end();
}

// A stream prints 8 as "8", where std::to_string would give "8.000000".
std::string pixels(double offset) {
  std::ostringstream text;
  text << offset;
  return text.str();
}

// The four layers of the map by name, wherever in the groups they lie.
std::map<std::string, const TiledLayer*> mapLayers(const TiledMap& map, std::vector<std::string>& warnings) {
  std::map<std::string, const TiledLayer*> layers;
  for (const TiledLayer& layer : map.layers) {
    if (!isMapLayerName(layer.name)) {
      warnings.push_back("the " + layer.kind + " " + inQuotes(layer.path) + " is not part of the map and is left out");
      continue;
    }
    // Refused and not skipped: leaving it out would end in the misleading message that the map
    // lacks this layer.
    if (layer.kind != "layer")
      refuse("the " + layer.kind + " " + inQuotes(layer.path) + " has the name of a map layer but is no tile layer");
    if (layer.offsetX != 0 || layer.offsetY != 0)
      warnings.push_back("Tiled draws the layer " + inQuotes(layer.path) + " shifted by " + pixels(layer.offsetX) +
                         ", " + pixels(layer.offsetY) +
                         " pixels (its offset, with its groups'); the game draws it on its cells");
    // emplace keeps the first layer of a name, so at leads to the earlier one and the message can
    // give both paths.
    const auto [at, added] = layers.emplace(layer.name, &layer);
    if (!added)
      refuse("the layer " + inQuotes(layer.name) + " appears twice (" + inQuotes(at->second->path) + " and " +
             inQuotes(layer.path) + ")");
  }
  return layers;
}

// Decodes one layer and writes it to the map's layer index, adding the layer's path and the cell's
// place to any error.
void readLayer(const TiledLayer& layer, int index, const CellReader& cells, TileMap& out) {
  const std::string name = "layer " + inQuotes(layer.path);
  // A layer without a size of its own is taken as 100x100; the cell count is still checked when it
  // is decoded.
  if (layer.width.value_or(kTmxSide) != kTmxSide || layer.height.value_or(kTmxSide) != kTmxSide)
    refuse("the " + name + " is " + numberText(layer.width) + "x" + numberText(layer.height) +
           " cells; it must be 100x100");
  std::vector<uint32_t> gids;
  try {
    gids = decodeLayerData(layer.data, static_cast<size_t>(kTmxSide * kTmxSide));
  } catch (const CellError& e) {
    refuse(name + ", " + cellName(e.index()) + ": " + e.what());
  } catch (const std::runtime_error& e) {
    refuse(name + ": " + e.what());
  }
  for (size_t i = 0; i < gids.size(); ++i) {
    try {
      // Ids run row by row, so the remainder is x and the quotient y.
      out.at(static_cast<int>(i % kTmxSide), static_cast<int>(i / kTmxSide), index) = cells.value(gids[i], index);
    } catch (const std::runtime_error& e) {
      refuse(name + ", " + cellName(i) + ": " + e.what());
    }
  }
}

TiledMap readMapFile(const fs::path& in, size_t& size) {
  std::string text;
  try {
    text = readNamedFile(in, kMapFilesLimit);
  } catch (const std::runtime_error& e) {
    refuse(std::string("cannot read the file (") + e.what() + ")");
  }
  // Handed back so that the external tilesets share one byte limit with the map file.
  size = text.size();
  return looksLikeJson(text, in) ? readTmjMap(text) : readTmxMap(text);
}

}  // namespace

ImportResult importTiledMap(const fs::path& in) {
  size_t size = 0;
  TiledMap map = readMapFile(in, size);
  // Comes before the checks, which need the names, tile counts and pictures that an external
  // tileset keeps in its own file. The subtraction cannot wrap, as the map's text is at most
  // kMapFilesLimit bytes.
  loadExternalTilesets(map, in.parent_path(), kMapFilesLimit - size);
  checkShape(map);
  const CellReader cells(checkedTilesets(map.tilesets));

  ImportResult result;
  const std::map<std::string, const TiledLayer*> layers = mapLayers(map, result.warnings);
  result.map = std::make_unique<TileMap>();
  // A name's place in kLayerNames is its layer number in the engine's map, whatever the order in
  // the Tiled file. All four must be there; an exception on the way discards the half-filled map
  // with result.
  for (int layer = 0; layer < static_cast<int>(kLayerNames.size()); ++layer) {
    const std::string name = kLayerNames[static_cast<size_t>(layer)];
    const auto found = layers.find(name);
    if (found == layers.end()) refuse("the map lacks the layer " + inQuotes(name));
    readLayer(*found->second, layer, cells, *result.map);
  }
  return result;
}

}  // namespace qm::tools
