/*
 * Builds the screen's PNG by hand. The RGB rows, each behind a filter byte, are wrapped in a zlib
 * stream of uncompressed blocks, which becomes the IDAT chunk between IHDR and IEND. Each chunk is
 * closed with a CRC from a table computed at compile time.
 */
#include "files/png/stored_png.h"

#include <algorithm>
#include <string_view>

#include "files/png/png_writer.h"

namespace qm {

namespace {

constexpr std::array<uint32_t, 256> crcTable() {
  std::array<uint32_t, 256> table{};
  for (uint32_t n = 0; n < 256; ++n) {
    uint32_t c = n;
    // Reflected CRC-32: bits leave at the low end, so the polynomial is bit-reversed too.
    for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    table[n] = c;
  }
  return table;
}

constexpr std::array<uint32_t, 256> kCrc = crcTable();

void putBig32(std::vector<uint8_t>& out, uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(v >> shift));
}

void putChunk(std::vector<uint8_t>& out, std::string_view type, const std::vector<uint8_t>& data) {
  putBig32(out, static_cast<uint32_t>(data.size()));
  // The CRC covers the type and the data but not the length, so it starts here.
  const size_t start = out.size();
  out.insert(out.end(), type.begin(), type.end());
  out.insert(out.end(), data.begin(), data.end());
  uint32_t crc = 0xFFFFFFFFu;
  for (size_t i = start; i < out.size(); ++i) crc = kCrc[(crc ^ out[i]) & 0xFF] ^ (crc >> 8);
  putBig32(out, crc ^ 0xFFFFFFFFu);
}

// A zlib stream of stored deflate blocks (at most 65,535 bytes each).
std::vector<uint8_t> storedZlib(const std::vector<uint8_t>& raw) {
  std::vector<uint8_t> out = {0x78, 0x01};
  constexpr size_t kBlock = 65535;
  size_t at = 0;
  // The test comes last so that empty input still gets its one final block.
  do {
    // The screen's 192,200 row bytes make three blocks: 65,535, 65,535 and 61,130.
    const size_t n = std::min(kBlock, raw.size() - at);
    const bool last = at + n == raw.size();
    out.push_back(last ? 1 : 0);
    out.push_back(static_cast<uint8_t>(n));
    out.push_back(static_cast<uint8_t>(n >> 8));
    // Deflate wants the length followed by its complement, low byte first: 65,535 goes out as FF
    // FF 00 00.
    out.push_back(static_cast<uint8_t>(~n));
    out.push_back(static_cast<uint8_t>(~n >> 8));
    out.insert(out.end(), raw.begin() + static_cast<std::ptrdiff_t>(at),
               raw.begin() + static_cast<std::ptrdiff_t>(at + n));
    at += n;
  } while (at < raw.size());
  // Adler-32 of the raw bytes, without the block headers; it ends the zlib stream, high byte
  // first.
  uint32_t a = 1, b = 0;
  for (uint8_t byte : raw) {
    a = (a + byte) % 65521;
    b = (b + a) % 65521;
  }
  putBig32(out, (b << 16) | a);
  return out;
}

}  // namespace

std::vector<uint8_t> encodeStoredScreenPng(const Screen& screen, const std::array<Rgb6, 256>& registers) {
  const std::vector<uint8_t> rgb = screenRgb(screen, registers);
  constexpr size_t kRow = static_cast<size_t>(kScreenWidth) * 3;
  std::vector<uint8_t> rows;
  rows.reserve((kRow + 1) * kScreenHeight);
  for (size_t y = 0; y < static_cast<size_t>(kScreenHeight); ++y) {
    rows.push_back(0);  // filter: none
    rows.insert(rows.end(), rgb.begin() + static_cast<std::ptrdiff_t>(y * kRow),
                rgb.begin() + static_cast<std::ptrdiff_t>((y + 1) * kRow));
  }
  std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  std::vector<uint8_t> header;
  putBig32(header, kScreenWidth);
  putBig32(header, kScreenHeight);
  header.insert(header.end(), {8, 2, 0, 0, 0});  // 8-bit RGB, deflate, no filter set, no interlace
  putChunk(png, "IHDR", header);
  putChunk(png, "IDAT", storedZlib(rows));
  putChunk(png, "IEND", {});
  return png;
}

}  // namespace qm
