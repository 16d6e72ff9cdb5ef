/*
 * Turns the XML text of a map or tileset into plain structs. Broken XML, a missing root element, a
 * malformed number, an unusable firstgid or groups nested too deep end the read with an exception.
 * Both entry points parse first and then walk the tree; embedded and external tilesets share one
 * function, and layers are flattened out of their groups into one list in document order. Cells
 * are treated more gently: encoded data is passed on as text, and a bad plain cell is recorded
 * beside the cells read before it.
 */
#include "tmx_reader.h"

#include <algorithm>
#include <cctype>
#include <pugixml.hpp>
#include <stdexcept>

#include "core/printable_text.h"
#include "layer_data.h"

namespace qm::tools {

namespace {

[[noreturn]] void refuse(const std::string& why) { throw std::runtime_error(why); }

void parse(pugi::xml_document& doc, const std::string& text) {
  const pugi::xml_parse_result parsed = doc.load_buffer(text.data(), text.size());
  if (parsed) return;
  const size_t offset = std::min(static_cast<size_t>(std::max<ptrdiff_t>(parsed.offset, 0)), text.size());
  const ptrdiff_t line = 1 + std::count(text.begin(), text.begin() + static_cast<ptrdiff_t>(offset), '\n');
  refuse("line " + std::to_string(line) + ": not well-formed XML (" + parsed.description() + ")");
}

// A whole number the file states, or nothing where it states none.
FileNumber number(const pugi::xml_node& node, const char* name, const std::string& owner) {
  const pugi::xml_attribute attribute = node.attribute(name);
  // An absent attribute and an empty one differ: the first gives nothing, while width="" has no
  // digits and is refused below.
  if (!attribute) return std::nullopt;
  const std::string text = attribute.value();
  const bool negative = !text.empty() && text.front() == '-';
  const std::string digits = negative ? text.substr(1) : text;
  // Eighteen digits at most keep the value below 10^18, which fits int64_t, so stoll cannot throw
  // and the negation cannot overflow. A plus sign, a blank or a decimal point is refused; "-16" is
  // checked as "16" and negated at the end.
  const bool whole = !digits.empty() && digits.size() <= 18 && std::all_of(digits.begin(), digits.end(), [](char c) {
    return std::isdigit(static_cast<unsigned char>(c));
  });
  if (!whole) refuse(owner + " has " + name + "=\"" + printableName(text) + "\", which is not a whole number");
  const int64_t value = std::stoll(digits);
  return negative ? -value : value;
}

// The fields of a <tileset> element, embedded or the root of a TSX file.
TiledTileset tilesetFrom(const pugi::xml_node& node, const std::string& source) {
  TiledTileset set;
  set.source = source;
  set.name = node.attribute("name").value();
  // The label must be set before the numbers, whose refusals name it.
  set.label = tilesetLabel(set.name, source);
  set.tileWidth = number(node, "tilewidth", set.label);
  set.tileHeight = number(node, "tileheight", set.label);
  set.spacing = number(node, "spacing", set.label);
  set.margin = number(node, "margin", set.label);
  set.tileCount = number(node, "tilecount", set.label);
  set.columns = number(node, "columns", set.label);
  if (const pugi::xml_node image = node.child("image")) {
    set.hasImage = true;
    set.imageWidth = number(image, "width", set.label + "'s picture");
    set.imageHeight = number(image, "height", set.label + "'s picture");
  }
  if (const pugi::xml_node offset = node.child("tileoffset")) {
    set.offsetX = number(offset, "x", set.label + "'s tile offset");
    set.offsetY = number(offset, "y", set.label + "'s tile offset");
  }
  return set;
}

// Exactly one form is filled in: text for encoded or chunked data, gids for plain <tile> elements.
// A layer without a <data> element arrives here as a null node and ends with an empty list of
// gids.
TiledLayerData dataFrom(const pugi::xml_node& data) {
  TiledLayerData cells;
  cells.encoding = data.attribute("encoding").value();
  cells.compression = data.attribute("compression").value();
  cells.chunked = static_cast<bool>(data.child("chunk"));
  if (!cells.encoding.empty() || cells.chunked) {
    cells.text = data.text().get();
    return cells;
  }
  // The oldest format: one <tile> element a cell, gid="0" or none when empty.
  cells.gids.emplace();
  for (const pugi::xml_node tile : data.children("tile")) {
    // Tested before the push, so the list can grow one cell past kMostLayerCells but no further,
    // which still tells an overfull layer from a full one.
    if (cells.gids->size() > kMostLayerCells) break;
    const pugi::xml_attribute gid = tile.attribute("gid");
    try {
      cells.gids->push_back(gid ? gidFromText(gid.value()) : 0);
    } catch (const std::runtime_error& e) {
      // The count of cells read so far is the index of the bad one: after three good cells badCell
      // is 3.
      cells.badCell = cells.gids->size();
      cells.badCellReason = e.what();
      break;
    }
  }
  return cells;
}

// `outer` is the group's layer: its path and offset, which the layers inside it add to.
void collectLayers(const pugi::xml_node& parent, const TiledLayer& outer, int depth, std::vector<TiledLayer>& out) {
  for (const pugi::xml_node node : parent.children()) {
    const std::string kind = node.name();
    if (kind != "layer" && kind != "objectgroup" && kind != "imagelayer" && kind != "group") continue;
    TiledLayer layer;
    layer.kind = kind;
    layer.name = node.attribute("name").value();
    layer.path = outer.path + layer.name;
    // Offsets add up through the nesting: a layer at 5 in a group at 10 gets 15, and layer "b" in
    // group "a" gets the path "a/b".
    layer.offsetX = outer.offsetX + node.attribute("offsetx").as_double(0);
    layer.offsetY = outer.offsetY + node.attribute("offsety").as_double(0);
    const std::string label = "the " + kind + " \"" + printableName(layer.path) + "\"";
    if (kind == "group") {
      // depth is the number of groups around this one, 0 at the top level; the limit bounds the
      // recursion.
      if (depth == kDeepestGroup) refuse(label + " lies inside more than " + std::to_string(kDeepestGroup) + " groups");
      // The slash is added only after the label is built, so messages show the group's path
      // without it. The group itself is not put in the list.
      layer.path += "/";
      collectLayers(node, layer, depth + 1, out);
      continue;
    }
    if (kind == "layer") {
      layer.width = number(node, "width", label);
      layer.height = number(node, "height", label);
      layer.data = dataFrom(node.child("data"));
    }
    out.push_back(std::move(layer));
  }
}

}  // namespace

TiledMap readTmxMap(const std::string& text) {
  pugi::xml_document doc;
  parse(doc, text);
  const pugi::xml_node node = doc.child("map");
  if (!node) refuse("this is not a TMX map (no <map> element)");
  TiledMap map;
  const std::string owner = "the map";
  map.orientation = node.attribute("orientation").value();
  map.infinite = number(node, "infinite", owner).value_or(0) != 0;
  map.width = number(node, "width", owner);
  map.height = number(node, "height", owner);
  map.tileWidth = number(node, "tilewidth", owner);
  map.tileHeight = number(node, "tileheight", owner);
  for (const pugi::xml_node set : node.children("tileset")) {
    // An external tileset is known here only by its source and whatever its element states;
    // numbers it lacks stay unset.
    TiledTileset tileset = tilesetFrom(set, set.attribute("source").value());
    const FileNumber firstGid = number(set, "firstgid", tileset.label);
    // The range is checked on the 64-bit value because the cast below would turn 4294967296 into
    // 0.
    if (!firstGid || *firstGid < 1 || *firstGid > 0xFFFFFFFF)
      refuse(tileset.label + " has no firstgid (a number from 1 up) the map can use");
    tileset.firstGid = static_cast<uint32_t>(*firstGid);
    map.tilesets.push_back(std::move(tileset));
  }
  collectLayers(node, TiledLayer{}, 0, map.layers);
  return map;
}

// firstGid is left alone here: it is read from the map's own <tileset> element.
TiledTileset readTsxTileset(const std::string& text, const std::string& source) {
  pugi::xml_document doc;
  parse(doc, text);
  const pugi::xml_node node = doc.child("tileset");
  if (!node) refuse("this is not a TSX tileset (no <tileset> element)");
  return tilesetFrom(node, source);
}

}  // namespace qm::tools
