/*
 * Turns a layer's data element into 32-bit tile ids. The encoding attribute picks the path: XML
 * tiles and CSV give ids directly, while base64 text becomes bytes, is inflated if compressed, and
 * is then read as little-endian words. The paths meet at one check of the count against `cells`,
 * and each refusal leaves as an exception.
 */
#include "layer_data.h"

#include <zlib.h>

#include <cctype>
#include <stdexcept>
#include <string>
#include <string_view>

namespace qm::tools {

namespace {

[[noreturn]] void refuse(const std::string& why) { throw std::runtime_error(why); }

// Commas and whitespace merely separate, so a trailing comma or a line break adds no cell. "1,,2"
// gives two ids, and the count check in decodeLayerData then notices the missing one.
std::vector<uint32_t> fromCsv(std::string_view text) {
  std::vector<uint32_t> gids;
  size_t i = 0;
  while (i < text.size()) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (std::isspace(c) || c == ',') {
      ++i;
      continue;
    }
    if (!std::isdigit(c)) refuse("the CSV data holds \"" + std::string(1, text[i]) + "\" where a tile id belongs");
    uint64_t value = 0;
    while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) {
      value = value * 10 + static_cast<uint64_t>(text[i++] - '0');
      // Tested after each digit, so the value is at most 32 bits wide before it is multiplied
      // again and the 64-bit sum cannot wrap.
      if (value > 0xFFFFFFFFu) refuse("the CSV data holds a tile id beyond 32 bits");
    }
    gids.push_back(static_cast<uint32_t>(value));
  }
  return gids;
}

// Gathers 6 bits per character and gives out 3 bytes for every 4 characters. Padding and
// whitespace are passed over wherever they stand; the characters left in `count` at the end tell
// how long the tail is.
std::vector<uint8_t> fromBase64(std::string_view text) {
  std::vector<uint8_t> bytes;
  uint32_t bits = 0;
  int count = 0;
  for (char ch : text) {
    int v;
    if (ch >= 'A' && ch <= 'Z')
      v = ch - 'A';
    else if (ch >= 'a' && ch <= 'z')
      v = ch - 'a' + 26;
    else if (ch >= '0' && ch <= '9')
      v = ch - '0' + 52;
    else if (ch == '+')
      v = 62;
    else if (ch == '/')
      v = 63;
    else if (ch == '=' || std::isspace(static_cast<unsigned char>(ch)))
      continue;
    else
      refuse("the base64 data holds the character \"" + std::string(1, ch) + "\"");
    bits = (bits << 6) | static_cast<uint32_t>(v);
    if (++count == 4) {
      bytes.push_back(static_cast<uint8_t>(bits >> 16));
      bytes.push_back(static_cast<uint8_t>(bits >> 8));
      bytes.push_back(static_cast<uint8_t>(bits));
      bits = 0;
      count = 0;
    }
  }
  // Two characters left over hold 12 bits, one byte and 4 spare bits; three hold 18, two bytes and
  // 2 spare bits. "QUI=" has the values 16, 20 and 8 and gives 0x41 0x42.
  if (count == 2) bytes.push_back(static_cast<uint8_t>(bits >> 4));
  if (count == 3) {
    bytes.push_back(static_cast<uint8_t>(bits >> 10));
    bytes.push_back(static_cast<uint8_t>(bits >> 2));
  }
  return bytes;
}

// zlib and gzip streams alike; at most `limit` bytes are wanted.
std::vector<uint8_t> inflateAll(const std::vector<uint8_t>& packed, size_t limit) {
  // The extra byte makes too much data show. For 100 cells the limit is 400 and the buffer 401; a
  // longer stream fills all 401, which is no multiple of 4, so fromLittleEndian refuses it. It
  // also caps the memory a small packed stream can claim.
  std::vector<uint8_t> out(limit + 1);
  z_stream z{};
  // 15 is the largest window, and adding 32 lets zlib tell the two kinds of header apart by
  // itself.
  if (inflateInit2(&z, 15 + 32) != Z_OK) refuse("cannot start the decompression");
  z.next_in = const_cast<Bytef*>(packed.data());
  z.avail_in = static_cast<uInt>(packed.size());
  z.next_out = out.data();
  z.avail_out = static_cast<uInt>(out.size());
  const int rc = inflate(&z, Z_FINISH);
  const size_t produced = out.size() - z.avail_out;
  inflateEnd(&z);
  // Z_BUF_ERROR with a full buffer means more data than wanted, which the length check after this
  // refuses. With room left it means the stream broke off early.
  if (rc != Z_STREAM_END && !(rc == Z_BUF_ERROR && z.avail_out == 0)) refuse("the compressed layer data is damaged");
  out.resize(produced);
  return out;
}

// The bytes 01 02 00 00 give 513. The top byte is widened to unsigned before its shift, since in a
// plain int it could reach the sign bit.
std::vector<uint32_t> fromLittleEndian(const std::vector<uint8_t>& bytes) {
  if (bytes.size() % 4 != 0) refuse("the binary layer data is not a whole number of tile ids");
  std::vector<uint32_t> gids(bytes.size() / 4);
  for (size_t i = 0; i < gids.size(); ++i)
    gids[i] = bytes[4 * i] | (bytes[4 * i + 1] << 8) | (bytes[4 * i + 2] << 16) |
              (static_cast<uint32_t>(bytes[4 * i + 3]) << 24);
  return gids;
}

}  // namespace

std::vector<uint32_t> decodeLayerData(const pugi::xml_node& data, size_t cells) {
  if (data.child("chunk")) refuse("the layer is stored in chunks (an infinite map); make the map finite in Tiled");
  const std::string encoding = data.attribute("encoding").value();
  const std::string compression = data.attribute("compression").value();
  std::vector<uint32_t> gids;
  if (encoding.empty()) {
    if (!compression.empty()) refuse("compressed data needs base64 encoding");
    // A tile element without a gid counts as 0, no tile, and still takes up its cell.
    for (pugi::xml_node tile : data.children("tile")) gids.push_back(tile.attribute("gid").as_uint(0));
  } else if (encoding == "csv") {
    if (!compression.empty()) refuse("CSV data cannot be compressed (\"" + compression + "\")");
    gids = fromCsv(data.text().get());
  } else if (encoding == "base64") {
    const bool packed = compression == "zlib" || compression == "gzip";
    if (!packed && !compression.empty())
      refuse("the layer uses the compression \"" + compression +
             "\", which cannot be read here; choose CSV, base64, zlib or gzip as the tile layer format in Tiled");
    std::vector<uint8_t> bytes = fromBase64(data.text().get());
    if (packed) bytes = inflateAll(bytes, cells * 4);
    gids = fromLittleEndian(bytes);
  } else {
    refuse("unknown layer data encoding \"" + encoding + "\"");
  }
  if (gids.size() != cells)
    refuse("the layer data holds " + std::to_string(gids.size()) + " cells instead of " + std::to_string(cells));
  return gids;
}

}  // namespace qm::tools
