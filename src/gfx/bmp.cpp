/*
 * Turns the bytes of a BMP file into palette entries and frame-buffer pixels. drawBmp first reads
 * the headers into a BmpLayout, then checks depth, compression, table and file length, and writes
 * to the game state once these have passed, so a refused picture leaves palette and pixels as they
 * were. Refusals are thrown as FatalError, while a depth other than 8 gives a warning and a plain
 * return. Pixels are taken from directly after a 256-entry table; the offset in the file header is
 * not consulted.
 */
#include "gfx/bmp.h"

#include <algorithm>
#include <iostream>
#include <span>
#include <string>
#include <vector>

#include "core/fatal_error.h"
#include "core/printable_text.h"
#include "gfx/bmp_header.h"
#include "platform/platform.h"

namespace qm {

namespace {

constexpr size_t kFileHeaderBytes = 14;

struct BmpLayout {
  int headerSize = 0;     // 40 or 12
  int bitDepth = 0;
  int64_t width = 0;
  int64_t height = 0;
  size_t tableStart = 0;  // colour table, when the depth is 8
  size_t entryBytes = 0;  // 4 or 3
  size_t pixelStart = 0;  // directly after the 256-entry table
};

[[noreturn]] void fail(ErrorKind kind, std::string_view file, const std::string& detail) {
  throw FatalError(kind, std::string(file), detail);
}

void need(std::span<const uint8_t> bytes, size_t end, std::string_view file, const char* what) {
  if (bytes.size() < end)
    fail(ErrorKind::InputPastEnd, file,
         std::string("ends before the end of its ") + what + " (" + std::to_string(bytes.size()) + " bytes, " +
             std::to_string(end) + " needed)");
}

BmpLayout readLayout(std::span<const uint8_t> bytes, std::string_view file) {
  if (bytes.empty()) fail(ErrorKind::InputPastEnd, file, "empty picture file");
  need(bytes, kFileHeaderBytes + 4, file, "information header");
  BmpLayout l;
  // Takes the low 16 bits of the size field, as a signed number; the four bytes checked above make
  // the read possible.
  l.headerSize = static_cast<int16_t>(bmpRead16(bytes, kFileHeaderBytes));
  if (l.headerSize != 40 && l.headerSize != 12)
    fail(ErrorKind::IllegalFunctionCall, file,
         "information header of " + std::to_string(l.headerSize) + " bytes; only 40 and 12 are read");
  const size_t h = kFileHeaderBytes;
  // The second check has the real header size: 54 bytes in all for a 40-byte header, 26 for a
  // 12-byte one. It covers each fixed field read below and in refuseUnreadable.
  need(bytes, h + static_cast<size_t>(l.headerSize), file, "information header");
  if (l.headerSize == 40) {
    l.width = static_cast<int32_t>(bmpRead32(bytes, h + 4));
    l.height = static_cast<int32_t>(bmpRead32(bytes, h + 8));
    l.bitDepth = static_cast<int16_t>(bmpRead16(bytes, h + 14));
    l.entryBytes = 4;
  } else {
    l.width = static_cast<int16_t>(bmpRead16(bytes, h + 4));
    l.height = static_cast<int16_t>(bmpRead16(bytes, h + 6));
    l.bitDepth = static_cast<int16_t>(bmpRead16(bytes, h + 10));
    l.entryBytes = 3;
  }
  l.tableStart = h + static_cast<size_t>(l.headerSize);
  // A 40-byte header gives 14 + 40 + 256 * 4 = 1078, a 12-byte one 14 + 12 + 256 * 3 = 794.
  l.pixelStart = l.tableStart + 256 * l.entryBytes;
  return l;
}

// Files that common tools write but that this loader cannot draw correctly:
// refused by name instead of drawing their bytes as raw colour indices.
void refuseUnreadable(std::span<const uint8_t> bytes, const BmpLayout& l, std::string_view file) {
  // The 12-byte header has no compression or colour-count field; the offsets below would land in
  // its colour table.
  if (l.headerSize != 40) return;
  const uint32_t compression = bmpRead32(bytes, kFileHeaderBytes + 16);
  if (compression != 0)
    fail(ErrorKind::IllegalFunctionCall, file,
         "compressed picture (compression " + std::to_string(compression) +
             "); save it uncompressed, for instance with -compress none");
  const uint32_t coloursUsed = bmpRead32(bytes, kFileHeaderBytes + 32);
  // A count of 0 means the full table for the depth, so it passes.
  if (coloursUsed != 0 && coloursUsed < 256)
    fail(ErrorKind::IllegalFunctionCall, file,
         "colour table of " + std::to_string(coloursUsed) + " entries; 256 are needed");
}

void takeColourTable(GameState& g, std::span<const uint8_t> bytes, const BmpLayout& l) {
  for (size_t k = 0; k < 256; ++k) {
    const size_t at = l.tableStart + k * l.entryBytes;
    // The file stores blue, green, red. Dividing by 4 brings 0..255 down to 0..63, so white
    // becomes 63 * 65536 + 63 * 256 + 63 = 4144959.
    const int32_t blue = bytes[at] / 4, green = bytes[at + 1] / 4, red = bytes[at + 2] / 4;
    g.basePalette[k] = blue * 65536 + green * 256 + red;
  }
}

// Only the rows and columns that land on the screen are copied.
void drawPixels(GameState& g, std::span<const uint8_t> bytes, const BmpLayout& l, int16_t x, int16_t y) {
  // Columns are counted within the picture: at x = -10 a picture 320 wide shows columns 10 to 319,
  // which land on screen columns 0 to 309.
  const int64_t firstColumn = std::max<int64_t>(0, -x), endColumn = std::min<int64_t>(l.width, kScreenWidth - x);
  const int64_t firstRow = std::max<int64_t>(0, -y), endRow = std::min<int64_t>(l.height, kScreenHeight - y);
  if (firstColumn >= endColumn) return;
  const int64_t stride = bmpRowStride(l.width), count = endColumn - firstColumn;
  for (int64_t row = firstRow; row < endRow; ++row) {
    // Rows lie bottom row first, so row 0 of a 200-row picture starts 199 strides after
    // pixelStart.
    const int64_t from = static_cast<int64_t>(l.pixelStart) + (l.height - 1 - row) * stride + firstColumn;
    const int64_t to = x + firstColumn + kScreenWidth * (y + row);
    std::copy_n(bytes.data() + from, count, g.frameBuffer.data() + to);
  }
}

}  // namespace

void loadBmp(Game& g, std::string_view file, int16_t x, int16_t y) {
  drawBmp(g, g.run.platform->files().readAll(file, kBmpFileLimit), file, x, y);
}

void drawBmp(GameState& g, const std::vector<uint8_t>& bytes, std::string_view file, int16_t x, int16_t y) {
  const BmpLayout l = readLayout(bytes, file);
  // Tested before refuseUnreadable, so a compressed picture of another depth is skipped with the
  // warning instead of ending in an error.
  if (l.bitDepth != 8) {
    std::cerr << "warning: " << printableName(file) << " has " << l.bitDepth
              << " bits per pixel; only 8-bit pictures are drawn, so it is left undrawn\n";
    return;
  }
  refuseUnreadable(bytes, l, file);
  need(bytes, l.pixelStart, file, "colour table");
  if (l.width > 0 && l.height > 0) {
    // Computed in 64 bits: both sides come from at most 32-bit signed fields, so the product stays
    // within 2^62. The padding of the last row counts as needed too.
    const int64_t needed = static_cast<int64_t>(l.pixelStart) + bmpRowStride(l.width) * l.height;
    if (needed > static_cast<int64_t>(bytes.size()))
      fail(ErrorKind::InputPastEnd, file,
           "a picture of " + std::to_string(l.width) + " x " + std::to_string(l.height) + " needs " +
               std::to_string(needed) + " bytes, the file holds " + std::to_string(bytes.size()));
  }
  // Runs for a picture without area as well: a width or height of 0 or less still sets the palette
  // but draws nothing.
  takeColourTable(g, bytes, l);
  if (l.width > 0 && l.height > 0) drawPixels(g, bytes, l, x, y);
}

}  // namespace qm
