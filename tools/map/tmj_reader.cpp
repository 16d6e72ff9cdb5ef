/*
 * Turns the text of a Tiled JSON map or tileset into the plain structs of tiled_map.h, without
 * measuring it against the engine's map. The text is parsed whole, then numbers and texts are
 * fetched through small getters that take a missing or null key as absent and, layer offsets
 * apart, refuse a wrong type with a message naming the owner. A map is read header first, then
 * tilesets, then the layer tree, which recursion flattens into one list. An unreadable cell does
 * not throw out of the reader; its index and reason stay with the layer.
 */
#include "tmj_reader.h"

#include <nlohmann/json.hpp>
#include <stdexcept>

#include "core/printable_text.h"
#include "harness/bounded_json.h"
#include "layer_data.h"

namespace qm::tools {

namespace {

using nlohmann::json;

[[noreturn]] void refuse(const std::string& why) { throw std::runtime_error(why); }

// Both kinds of failure leave as std::runtime_error, the one exception type the header promises.
json parse(const std::string& text) {
  try {
    return parseBoundedJson<json>(text);
  } catch (const JsonTooDeep& e) {
    refuse(std::string("not JSON of a Tiled file (") + e.what() + ")");
  } catch (const json::parse_error& e) {
    // Without the library's "[json.exception.parse_error.101] " in front.
    const std::string what = e.what();
    const size_t end = what.find("] ");
    refuse("not well-formed JSON (" + printableText(end == std::string::npos ? what : what.substr(end + 2)) + ")");
  }
}

// An absent or null key gives an empty number, so the caller can tell it from a stated 0. Floats
// are refused even when whole, such as 16.0.
FileNumber number(const json& object, const char* key, const std::string& owner) {
  const auto found = object.find(key);
  if (found == object.end() || found->is_null()) return std::nullopt;
  // The library keeps non-negative integers as unsigned. One above INT64_MAX would turn negative
  // in the cast, so it goes on to the refusal below.
  if (found->is_number_unsigned() && found->get<uint64_t>() <= static_cast<uint64_t>(INT64_MAX))
    return static_cast<int64_t>(found->get<uint64_t>());
  if (found->is_number_integer() && !found->is_number_unsigned()) return found->get<int64_t>();
  refuse(owner + " has " + key + " " + printableName(found->dump()) + ", which is not a whole number");
}

std::string text(const json& object, const char* key, const std::string& owner) {
  const auto found = object.find(key);
  if (found == object.end() || found->is_null()) return {};
  if (!found->is_string()) refuse(owner + " has a " + key + " that is not a text");
  return found->get<std::string>();
}

const json& objectAt(const json& value, const std::string& what) {
  if (!value.is_object()) refuse(what + " is not a JSON object");
  return value;
}

// Returns a reference into the parsed document, or to a static empty array when the key is absent,
// so the document must outlive the use of the result.
const json& arrayOf(const json& object, const char* key, const std::string& owner) {
  static const json empty = json::array();
  const auto found = object.find(key);
  if (found == object.end() || found->is_null()) return empty;
  if (!found->is_array()) refuse(owner + "'s " + key + " is not a JSON array");
  return *found;
}

// Serves embedded tilesets, mere references to an external file and the external files themselves.
// Fields the object leaves out stay empty, and firstGid stays 0 because only the map knows it.
TiledTileset tilesetFrom(const json& object, const std::string& source) {
  TiledTileset set;
  set.source = source;
  set.name = text(object, "name", "a tileset");
  // Set before the numbers are read, since their refusals name the tileset by this label.
  set.label = tilesetLabel(set.name, source);
  set.tileWidth = number(object, "tilewidth", set.label);
  set.tileHeight = number(object, "tileheight", set.label);
  set.spacing = number(object, "spacing", set.label);
  set.margin = number(object, "margin", set.label);
  set.tileCount = number(object, "tilecount", set.label);
  set.columns = number(object, "columns", set.label);
  set.hasImage = !text(object, "image", set.label).empty();
  set.imageWidth = number(object, "imagewidth", set.label);
  set.imageHeight = number(object, "imageheight", set.label);
  if (const auto offset = object.find("tileoffset"); offset != object.end()) {
    const json& o = objectAt(*offset, set.label + "'s tile offset");
    set.offsetX = number(o, "x", set.label + "'s tile offset");
    set.offsetY = number(o, "y", set.label + "'s tile offset");
  }
  return set;
}

// Accepts 0 to 4294967295, the flip flags in the top bits included; judging those is left to the
// import.
uint32_t gidOf(const json& value) {
  if (value.is_number_unsigned()) {
    const uint64_t gid = value.get<uint64_t>();
    if (gid > 0xFFFFFFFFu) refuse("the tile id " + std::to_string(gid) + " is beyond 32 bits (at most 4294967295)");
    return static_cast<uint32_t>(gid);
  }
  // Non-negative integers were handled above as unsigned, so a signed one here is below zero.
  if (value.is_number_integer()) refuse("the tile id " + std::to_string(value.get<int64_t>()) + " is negative");
  if (value.is_number_float()) refuse("the tile id " + printableName(value.dump()) + " is not a whole number");
  refuse("the tile id " + printableName(value.dump()) + " is not a number");
}

// Afterwards either gids is set, or text holds cells still to be decoded as encoding and
// compression say.
TiledLayerData dataFrom(const json& layer, const std::string& owner) {
  TiledLayerData cells;
  cells.encoding = text(layer, "encoding", owner);
  cells.compression = text(layer, "compression", owner);
  cells.chunked = layer.contains("chunks");
  const auto data = layer.find("data");
  // Chunks and missing data give an empty list rather than no list, so nothing later tries to
  // decode the empty text.
  if (cells.chunked || data == layer.end()) {
    cells.gids.emplace();
    return cells;
  }
  if (data->is_string()) {
    cells.text = data->get<std::string>();
    if (cells.encoding.empty()) cells.encoding = "csv";
    return cells;
  }
  if (!data->is_array()) refuse(owner + "'s data is neither a JSON array nor a text");
  if (!cells.encoding.empty() && cells.encoding != "csv")
    refuse(owner + "'s data is a JSON array, but its encoding says \"" + printableName(cells.encoding) + "\"");
  // The cells are numbers already, so an encoding of "csv" beside an array must not ask for
  // decoding.
  cells.encoding.clear();
  cells.gids.emplace();
  for (const json& gid : *data) {
    // Stops with one cell more than the limit, 10001, which is enough to show that the layer is
    // too large without storing the rest.
    if (cells.gids->size() > kMostLayerCells) break;
    try {
      cells.gids->push_back(gidOf(gid));
    } catch (const std::runtime_error& e) {
      // The count read so far is the index of the failing cell: after two good cells the third is
      // cell 2. Cells behind it are not looked at.
      cells.badCell = cells.gids->size();
      cells.badCellReason = e.what();
      break;
    }
  }
  return cells;
}

// Translates JSON type names to the TMX element names that TiledLayer::kind uses. An unknown type
// gives null, which the caller must test before storing it in a string.
const char* tmxKind(const std::string& type) {
  if (type == "tilelayer") return "layer";
  if (type == "objectgroup") return "objectgroup";
  if (type == "imagelayer") return "imagelayer";
  if (type == "group") return "group";
  return nullptr;
}

// Unlike number(), fractions are kept, and a value that is not a number counts as 0 instead of
// being refused.
double offset(const json& layer, const char* key) {
  const auto found = layer.find(key);
  return found != layer.end() && found->is_number() ? found->get<double>() : 0;
}

// `outer` is the group's layer: its path and offset, which the layers inside it add to.
void collectLayers(const json& list, const TiledLayer& outer, int depth, std::vector<TiledLayer>& out) {
  for (const json& entry : list) {
    const json& node = objectAt(entry, "a layer of the map");
    TiledLayer layer;
    layer.name = text(node, "name", "a layer");
    // The outer path is empty at the top and ends in "/" inside a group, so layer "b" in group "a"
    // becomes "a/b".
    layer.path = outer.path + layer.name;
    layer.offsetX = outer.offsetX + offset(node, "offsetx");
    layer.offsetY = outer.offsetY + offset(node, "offsety");
    const std::string type = text(node, "type", "the layer \"" + printableName(layer.path) + "\"");
    const char* kind = tmxKind(type);
    if (kind == nullptr)
      refuse("the layer \"" + printableName(layer.path) + "\" is of the unknown type \"" + printableName(type) + "\"");
    layer.kind = kind;
    const std::string label = "the " + layer.kind + " \"" + printableName(layer.path) + "\"";
    if (layer.kind == "group") {
      // Depth is 0 at the top of the map and grows by one per group, so this bounds the recursion.
      if (depth == kDeepestGroup) refuse(label + " lies inside more than " + std::to_string(kDeepestGroup) + " groups");
      // Added after the label was built, so messages show the group's name without the slash.
      layer.path += "/";
      collectLayers(arrayOf(node, "layers", label), layer, depth + 1, out);
      // The group itself is not stored. Its layers were appended in its place, which keeps the
      // drawing order.
      continue;
    }
    if (layer.kind == "layer") {
      layer.width = number(node, "width", label);
      layer.height = number(node, "height", label);
      layer.data = dataFrom(node, label);
    }
    out.push_back(std::move(layer));
  }
}

}  // namespace

TiledMap readTmjMap(const std::string& source) {
  const json doc = parse(source);
  const json& node = objectAt(doc, "the file");
  if (node.contains("type") && text(node, "type", "the file") != "map")
    refuse("this is not a Tiled JSON map (its type is \"" + printableName(text(node, "type", "the file")) + "\")");
  TiledMap map;
  const std::string owner = "the map";
  map.orientation = text(node, "orientation", owner);
  // Accepts true and false as well as a number, where anything but 0 means infinite; an absent key
  // means finite.
  if (const auto infinite = node.find("infinite"); infinite != node.end())
    map.infinite = infinite->is_boolean() ? infinite->get<bool>() : number(node, "infinite", owner).value_or(0) != 0;
  map.width = number(node, "width", owner);
  map.height = number(node, "height", owner);
  map.tileWidth = number(node, "tilewidth", owner);
  map.tileHeight = number(node, "tileheight", owner);
  for (const json& entry : arrayOf(node, "tilesets", owner)) {
    const json& set = objectAt(entry, "a tileset of the map");
    TiledTileset tileset = tilesetFrom(set, text(set, "source", "a tileset"));
    const FileNumber firstGid = number(set, "firstgid", tileset.label);
    // Checked at 64 bits before the cast, which would otherwise wrap 4294967296 to 0.
    if (!firstGid || *firstGid < 1 || *firstGid > 0xFFFFFFFF)
      refuse(tileset.label + " has no firstgid (a number from 1 up) the map can use");
    tileset.firstGid = static_cast<uint32_t>(*firstGid);
    map.tilesets.push_back(std::move(tileset));
  }
  // A default layer stands for the map itself: empty path, no offset.
  collectLayers(arrayOf(node, "layers", owner), TiledLayer{}, 0, map.layers);
  return map;
}

// The firstGid of the result is 0, so the caller has to take it from the map's own entry.
TiledTileset readTsjTileset(const std::string& text, const std::string& source) {
  const json doc = parse(text);
  return tilesetFrom(objectAt(doc, "the tileset file"), source);
}

}  // namespace qm::tools
