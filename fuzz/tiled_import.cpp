// Tiled maps brought back by the map tool: TMX and JSON, XML, CSV, base64,
// zlib, gzip and zstd cell data, tilesets, groups. A refusal (std::runtime_error, printed by the tool)
// is the expected outcome; an imported map must save and load unchanged.
#include <zlib.h>

#include <stdexcept>
#include <string>

#include "core/run_context.h"
#include "platform/platform.h"
#include "support/fuzz_target.h"
#include "support/minimal_game.h"
#include "tiled_import.h"
#include "world/tile_map.h"

namespace {

namespace fs = std::filesystem;

// Writes the input as import.tmx, imports it, then saves the map through one Game and loads it
// through another. Only the import sits inside the try, so a std::runtime_error there ends the
// input quietly, while an exception from the save or the load leaves this function.
void feedTmx(const fs::path& game, std::span<const uint8_t> bytes) {
  qm::test::putGameFile(game, "import.tmx", bytes);
  qm::tools::ImportResult result;
  try {
    result = qm::tools::importTiledMap(game / "import.tmx");
  } catch (const std::runtime_error&) {
    return;
  }
  qm::HeadlessPlatform platform(qm::GameFiles(game), 1);
  // Two Games, so that the cells compared below come from the file and not from the state that was
  // saved; both use the one platform and so the same game folder.
  auto saved = std::make_unique<qm::Game>(), loaded = std::make_unique<qm::Game>();
  saved->run.platform = loaded->run.platform = &platform;
  saved->tileMap = *result.map;
  qm::saveMap(*saved);
  qm::loadMap(*loaded);
  if (loaded->tileMap.cells != saved->tileMap.cells) throw std::logic_error("imported map changed in a save and load");
}

// The feed is built on the first call and kept until the process ends, so the reference stays
// good.
const qm::test::ReaderFeed& tmxFeed() {
  static const qm::test::ReaderFeed feed{"tiled_import", [](const fs::path& game) { fs::create_directories(game / "maps"); },
                                         feedTmx};
  return feed;
}

// Packs three bytes at a time into 24 bits and cuts them into four 6-bit digits; missing bytes
// count as 0 and their digits become '='. The single byte "M" (77) gives digits 19 and 16 and two
// pads: "TQ==".
std::string base64(const std::string& in) {
  static const char* digits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  for (size_t i = 0; i < in.size(); i += 3) {
    // Cast to uint8_t before widening: where char is signed, a byte of 0x80 or more would
    // otherwise spread its sign into the bits of its neighbours.
    uint32_t v = uint32_t{static_cast<uint8_t>(in[i])} << 16;
    if (i + 1 < in.size()) v |= uint32_t{static_cast<uint8_t>(in[i + 1])} << 8;
    if (i + 2 < in.size()) v |= static_cast<uint8_t>(in[i + 2]);
    out += digits[v >> 18 & 63];
    out += digits[v >> 12 & 63];
    out += i + 1 < in.size() ? digits[v >> 6 & 63] : '=';
    out += i + 2 < in.size() ? digits[v & 63] : '=';
  }
  return out;
}

std::string compressed(const std::string& raw) {
  // compressBound is the worst case, so the buffer is large enough; compress puts the real length
  // in size and the resize cuts the rest off.
  uLongf size = compressBound(static_cast<uLong>(raw.size()));
  std::string out(size, '\0');
  compress(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(raw.data()),
           static_cast<uLong>(raw.size()));
  out.resize(size);
  return out;
}

// Gid of a cell: tiles on layers 0..2 (gid 1 + value), the wall tile on 3.
uint32_t gidAt(int layer, int x, int y) {
  // The wall tile runs along the top row and the left column, 199 cells in all; gid 0 is an empty
  // cell.
  if (layer == 3) return (x == 0 || y == 0) ? 127 : 0;
  // Keeps to gids 1..126, those of the first tileset: cell (99, 99) gives 198 % 126 = 72, so gid
  // 73.
  if (layer == 0) return 1 + static_cast<uint32_t>((x + y) % 126);
  return (x * y) % 5 == 0 ? 3 : 0;
}

std::string tmx(const std::string& encoding) {
  // The image sizes follow from the tiles: 18 columns of 16 pixels with 17 gaps of 1 make 305, and
  // 126 / 18 = 7 rows with 6 gaps make 118.
  std::string text =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<map version=\"1.10\" orientation=\"orthogonal\" renderorder=\"right-down\" width=\"100\" height=\"100\" "
      "tilewidth=\"16\" tileheight=\"16\" infinite=\"0\">\n"
      " <tileset firstgid=\"1\" name=\"tiles\" tilewidth=\"16\" tileheight=\"16\" spacing=\"1\" tilecount=\"126\" "
      "columns=\"18\"><image source=\"tiles.png\" width=\"305\" height=\"118\"/></tileset>\n"
      " <tileset firstgid=\"127\" name=\"walls\" tilewidth=\"16\" tileheight=\"16\" tilecount=\"1\" columns=\"1\">"
      "<image source=\"walls.png\" width=\"16\" height=\"16\"/></tileset>\n";
  const char* names[] = {"layer 0", "layer 1", "layer 2", "walls"};
  for (int layer = 0; layer < 4; ++layer) {
    text += " <layer id=\"" + std::to_string(layer + 1) + "\" name=\"" + names[layer] +
            "\" width=\"100\" height=\"100\">\n";
    std::string csv, raw, xml;
    for (int y = 0; y < 100; ++y)
      for (int x = 0; x < 100; ++x) {
        const uint32_t gid = gidAt(layer, x, y);
        csv += std::to_string(gid) + (y == 99 && x == 99 ? "" : ",");
        // Tiled's binary cells are 32-bit little-endian, so gid 127 becomes 7F 00 00 00 and a
        // layer takes 40,000 bytes.
        for (int b = 0; b < 4; ++b) raw += static_cast<char>(gid >> (8 * b) & 0xFF);
        xml += "<tile gid=\"" + std::to_string(gid) + "\"/>";
      }
    // At most one of the four names matches; any other would leave the layer without a data
    // element.
    if (encoding == "csv") text += "  <data encoding=\"csv\">\n" + csv + "\n</data>\n";
    if (encoding == "xml") text += "  <data>" + xml + "</data>\n";
    if (encoding == "base64") text += "  <data encoding=\"base64\">" + base64(raw) + "</data>\n";
    if (encoding == "zlib")
      text += "  <data encoding=\"base64\" compression=\"zlib\">" + base64(compressed(raw)) + "</data>\n";
    text += " </layer>\n";
  }
  text += " <objectgroup id=\"9\" name=\"notes\"/>\n</map>\n";
  return text;
}

// The same map in Tiled's JSON format: cells as an array or base64 zlib text.
std::string tmj(const std::string& encoding) {
  std::string text =
      "{\"type\":\"map\",\"orientation\":\"orthogonal\",\"width\":100,\"height\":100,\"tilewidth\":16,"
      "\"tileheight\":16,\"infinite\":false,\"tilesets\":[{\"firstgid\":1,\"name\":\"tiles\",\"tilewidth\":16,"
      "\"tileheight\":16,\"spacing\":1,\"margin\":0,\"tilecount\":126,\"columns\":18,\"image\":\"tiles.png\","
      "\"imagewidth\":305,\"imageheight\":118},{\"firstgid\":127,\"name\":\"walls\",\"tilewidth\":16,"
      "\"tileheight\":16,\"tilecount\":1,\"columns\":1,\"image\":\"walls.png\",\"imagewidth\":16,\"imageheight\":16}],"
      "\"layers\":[";
  const char* names[] = {"layer 0", "layer 1", "layer 2", "walls"};
  for (int layer = 0; layer < 4; ++layer) {
    std::string array, raw;
    for (int y = 0; y < 100; ++y)
      for (int x = 0; x < 100; ++x) {
        const uint32_t gid = gidAt(layer, x, y);
        array += (array.empty() ? "" : ",") + std::to_string(gid);
        for (int b = 0; b < 4; ++b) raw += static_cast<char>(gid >> (8 * b) & 0xFF);
      }
    // Any name but "zlib" gives the plain array.
    const std::string data = encoding == "zlib" ? "\"encoding\":\"base64\",\"compression\":\"zlib\",\"data\":\"" +
                                                      base64(compressed(raw)) + "\""
                                                : "\"data\":[" + array + "]";
    const std::string entry = "{\"type\":\"tilelayer\",\"name\":\"" + std::string(names[layer]) +
                              "\",\"width\":100,\"height\":100," + data + "}";
    // The upper layers inside a group, as Tiled nests them.
    text += layer == 0 ? entry : layer == 1 ? ",{\"type\":\"group\",\"name\":\"upper\",\"layers\":[" + entry
                                            : "," + entry;
  }
  // Closes, in order, the group's layers, the group, the map's layers and the map.
  return text + "]}]}";
}

std::vector<std::vector<uint8_t>> seeds() {
  using qm::fuzz::bytes;
  // The last seed is a bare map without tilesets or layers.
  return {bytes(tmx("csv")), bytes(tmx("xml")), bytes(tmx("base64")), bytes(tmx("zlib")), bytes(tmj("array")),
          bytes(tmj("zlib")),
          bytes("<map orientation=\"orthogonal\" width=\"100\" height=\"100\" tilewidth=\"16\" tileheight=\"16\"/>")};
}

}  // namespace

QM_FUZZ_TARGET(tmxFeed(), seeds())
