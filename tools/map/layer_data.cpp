/*
 * Turns the stored form of a tile layer into one 32-bit tile id per cell. decodeLayerData picks
 * the route: ids already read are copied, CSV goes through gidFromText token by token, and base64
 * is decoded, unpacked if compressed, and joined into ids four bytes at a time. The expected cell
 * count limits the work on the way, and the final count must match it exactly. Failures leave as
 * exceptions, with CellError carrying the cell's index.
 */
#include "layer_data.h"

#include <zlib.h>
#include <zstd.h>

#include <algorithm>
#include <cctype>
#include <memory>

#include "core/printable_text.h"

namespace qm::tools {

namespace {

[[noreturn]] void refuse(const std::string& why) { throw std::runtime_error(why); }

std::string_view trimmed(std::string_view text) {
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
  return text;
}

std::string tooMany(size_t cells) { return "the layer data holds more than " + std::to_string(cells) + " cells"; }

// Tiled's CSV: ids between commas, line ends and blanks around them.
std::vector<uint32_t> fromCsv(std::string_view text, size_t cells) {
  // The loop runs while start <= size so that the text after the last comma gets its turn; start
  // then becomes size + 1 and ends it. In "1,,2" the empty token in the middle is an error at cell
  // 1, while "1,2," gives just two ids.
  std::vector<uint32_t> gids;
  size_t start = 0;
  while (start <= text.size()) {
    const size_t end = std::min(text.find(',', start), text.size());
    const std::string_view token = trimmed(text.substr(start, end - start));
    const bool last = end == text.size();
    start = end + 1;
    if (token.empty() && last) break;  // nothing after the last comma
    // Tested before the push, so a text that is far too long stops at the first cell over the
    // limit.
    if (gids.size() == cells) refuse(tooMany(cells));
    try {
      gids.push_back(gidFromText(token));
    } catch (const std::runtime_error& e) {
      // gids.size() is the index of the failing cell, since one id was pushed for each token
      // before it.
      throw CellError(gids.size(), e.what());
    }
  }
  return gids;
}

std::vector<uint8_t> fromBase64(std::string_view text) {
  std::vector<uint8_t> bytes;
  bytes.reserve(text.size() / 4 * 3);
  // Collects six bits per character and writes three bytes after every fourth. "AQAAAA==" gives 0,
  // 16, 0, 0, so bits is 0x010000 and the bytes are 1, 0, 0; the last two characters add one more
  // 0. Read as a little-endian id, that is 1.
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
      refuse("the base64 data holds the character \"" + printableText(std::string(1, ch)) + "\"");
    bits = (bits << 6) | static_cast<uint32_t>(v);
    if (++count == 4) {
      bytes.push_back(static_cast<uint8_t>(bits >> 16));
      bytes.push_back(static_cast<uint8_t>(bits >> 8));
      bytes.push_back(static_cast<uint8_t>(bits));
      bits = 0;
      count = 0;
    }
  }
  // A short last group holds padding bits below its data: two characters are 12 bits with 4 to
  // drop, three are 18 bits with 2 to drop.
  if (count == 2) bytes.push_back(static_cast<uint8_t>(bits >> 4));
  if (count == 3) {
    bytes.push_back(static_cast<uint8_t>(bits >> 10));
    bytes.push_back(static_cast<uint8_t>(bits >> 2));
  }
  return bytes;
}

std::string unpacksTooFar(const std::string& compression, size_t limit) {
  return "the " + compression + " layer data unpacks to more than the " + std::to_string(limit) + " bytes of " +
         std::to_string(limit / 4) + " cells";
}

// zlib and gzip streams alike; never more than `limit` bytes come out.
std::vector<uint8_t> inflateAll(const std::vector<uint8_t>& packed, size_t limit, const std::string& compression) {
  // The spare byte tells data that fits exactly from data that goes on: output that reaches limit
  // + 1 is too long, and a stream of exactly limit bytes still has room to finish.
  std::vector<uint8_t> out(limit + 1);
  z_stream z{};
  // 15 is zlib's largest window, and adding 32 makes it detect a zlib or gzip header by itself.
  if (inflateInit2(&z, 15 + 32) != Z_OK) refuse("cannot start the decompression");
  z.next_in = const_cast<Bytef*>(packed.data());
  z.avail_in = static_cast<uInt>(packed.size());
  z.next_out = out.data();
  z.avail_out = static_cast<uInt>(out.size());
  const int rc = inflate(&z, Z_FINISH);
  const size_t produced = out.size() - z.avail_out;
  // Freed before the checks, because refuse throws and z has no destructor.
  inflateEnd(&z);
  if (produced > limit) refuse(unpacksTooFar(compression, limit));
  if (rc != Z_STREAM_END) refuse("the " + compression + " layer data is damaged or cut short");
  out.resize(produced);
  return out;
}

std::vector<uint8_t> unzstdAll(const std::vector<uint8_t>& packed, size_t limit) {
  std::unique_ptr<ZSTD_DStream, size_t (*)(ZSTD_DStream*)> stream(ZSTD_createDStream(), ZSTD_freeDStream);
  if (!stream) refuse("cannot start the decompression");
  std::vector<uint8_t> out(limit + 1);
  ZSTD_inBuffer in{packed.data(), packed.size(), 0};
  ZSTD_outBuffer to{out.data(), out.size(), 0};
  // ZSTD_decompressStream returns 0 once a frame is complete. Starting at 1 makes empty input
  // count as cut short, and the loop also ends when the input runs out or the output is full.
  size_t rc = 1;
  while (rc != 0 && in.pos < in.size && to.pos < to.size) {
    rc = ZSTD_decompressStream(stream.get(), &to, &in);
    if (ZSTD_isError(rc)) refuse(std::string("the zstd layer data is damaged (") + ZSTD_getErrorName(rc) + ")");
  }
  if (to.pos > limit) refuse(unpacksTooFar("zstd", limit));
  if (rc != 0) refuse("the zstd layer data is cut short");
  out.resize(to.pos);
  return out;
}

std::vector<uint32_t> fromLittleEndian(const std::vector<uint8_t>& bytes) {
  if (bytes.size() % 4 != 0) refuse("the binary layer data is not a whole number of tile ids");
  std::vector<uint32_t> gids(bytes.size() / 4);
  // The top byte is widened before its shift because it can set bit 31, where a tile's flip flags
  // lie. The bytes 5, 1, 0, 0 give 5 + 256 = 261.
  for (size_t i = 0; i < gids.size(); ++i)
    gids[i] = static_cast<uint32_t>(bytes[4 * i] | (bytes[4 * i + 1] << 8) | (bytes[4 * i + 2] << 16)) |
              (static_cast<uint32_t>(bytes[4 * i + 3]) << 24);
  return gids;
}

std::vector<uint32_t> fromBase64Layer(const TiledLayerData& data, size_t cells) {
  const std::string& compression = data.compression;
  const bool inflated = compression == "zlib" || compression == "gzip";
  if (!inflated && compression != "zstd" && !compression.empty())
    refuse("the layer uses the compression \"" + printableName(compression) +
           "\", which Tiled does not write; choose CSV, base64, zlib, gzip or zstd as the tile layer format in Tiled");
  std::vector<uint8_t> bytes = fromBase64(data.text);
  if (inflated)
    bytes = inflateAll(bytes, cells * 4, compression);
  else if (compression == "zstd")
    bytes = unzstdAll(bytes, cells * 4);
  // Uncompressed base64 has met no size limit until here; the unpacked kinds were held to the same
  // number of bytes.
  if (bytes.size() > cells * 4) refuse(tooMany(cells));
  return fromLittleEndian(bytes);
}

}  // namespace

uint32_t gidFromText(std::string_view text) {
  text = trimmed(text);
  if (text.empty()) refuse("an empty tile id");
  const bool negative = text.front() == '-';
  const std::string_view digits = negative ? text.substr(1) : text;
  // A sign without digits, a plus sign or a decimal point all fail here, so the negative message
  // is left for real numbers such as -5. That includes -0.
  const bool allDigits = !digits.empty() && std::all_of(digits.begin(), digits.end(), [](char c) {
    return std::isdigit(static_cast<unsigned char>(c));
  });
  const std::string shown = printableName(text);
  if (!allDigits) refuse("the tile id \"" + shown + "\" is not a number");
  if (negative) refuse("the tile id " + shown + " is negative");
  uint64_t value = 0;
  for (char c : digits) {
    value = value * 10 + static_cast<uint64_t>(c - '0');
    // Tested after each digit, so value is below 2^32 before the next multiplication and cannot
    // overflow 64 bits however long the text is. 4294967296 is refused at its last digit.
    if (value > 0xFFFFFFFFu) refuse("the tile id " + shown + " is beyond 32 bits (at most 4294967295)");
  }
  return static_cast<uint32_t>(value);
}

std::vector<uint32_t> decodeLayerData(const TiledLayerData& data, size_t cells) {
  if (data.chunked) refuse("the layer is stored in chunks (an infinite map); make the map finite in Tiled");
  // A bad cell noted while the map file was read is thrown only now, so that it is reported like
  // one found in CSV.
  if (data.badCell) throw CellError(*data.badCell, data.badCellReason);
  std::vector<uint32_t> gids;
  if (data.gids) {
    if (!data.compression.empty()) refuse("compressed data needs base64 encoding");
    gids = *data.gids;
  } else if (data.encoding == "csv") {
    if (!data.compression.empty())
      refuse("CSV data cannot be compressed (\"" + printableName(data.compression) + "\")");
    gids = fromCsv(data.text, cells);
  } else if (data.encoding == "base64") {
    gids = fromBase64Layer(data, cells);
  } else {
    refuse("unknown layer data encoding \"" + printableName(data.encoding) + "\"");
  }
  // Needed for ids that were already read, which no limit has checked yet.
  if (gids.size() > cells) refuse(tooMany(cells));
  if (gids.size() != cells)
    refuse("the layer data holds " + std::to_string(gids.size()) + " cells instead of " + std::to_string(cells));
  return gids;
}

}  // namespace qm::tools
