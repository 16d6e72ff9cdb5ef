/*
 * Turns the bytes of a BMP into a Picture: indices and a palette up to 8 bits a pixel, RGBA pixels
 * above that. decodeBmp settles depth, compression, size and pixel offset first, and the readers
 * it then calls rely on those checks. The colour table is read before the pixels, but indices are
 * compared with it only at the end, so the pixel readers may store any index.
 */
#include "bmp_picture.h"

#include <algorithm>
#include <optional>
#include <string>

#include "gfx/bmp_header.h"

namespace qm::bmp {

namespace {

// Little-endian, without a bounds check of its own. The top byte is widened before its shift,
// since as an int it could reach the sign bit.
uint32_t read32(std::span<const uint8_t> b, size_t at) {
  return static_cast<uint32_t>(b[at] | (b[at + 1] << 8) | (b[at + 2] << 16)) | (static_cast<uint32_t>(b[at + 3]) << 24);
}

// One channel of a bit-field pixel, scaled to 0..255.
uint8_t channel(uint32_t pixel, uint32_t mask) {
  // An absent alpha mask makes the pixel opaque. The loop below also needs at least one set bit to
  // stop at.
  if (mask == 0) return 255;
  int shift = 0;
  while (((mask >> shift) & 1) == 0) ++shift;
  // With a 5-bit mask `top` is 31, and a value of 16 gives (4080 + 15) / 31 = 132; adding half of
  // `top` rounds to nearest.
  const uint32_t top = mask >> shift, value = (pixel & mask) >> shift;
  return static_cast<uint8_t>(top == 0 ? 0 : (value * 255 + top / 2) / top);
}

struct Masks {
  uint32_t r = 0, g = 0, b = 0, a = 0;
};

Masks masksOf(std::span<const uint8_t> bytes, const BmpHeader& h) {
  if (h.compression == 3) {
    // After a 40-byte header the three masks follow it; longer headers hold them.
    if (bytes.size() < 14 + 40 + 12) throw PictureError("the file ends before its bit fields");
    // One set of offsets serves both layouts: red at 14 + 40 = 54, then four bytes for each mask.
    Masks m{read32(bytes, 54), read32(bytes, 58), read32(bytes, 62), 0};
    // An alpha mask at 66 ends at 70, which is 14 + 56, so shorter headers have no room for one.
    if (h.headerSize >= 56) m.a = read32(bytes, 66);
    return m;
  }
  // Plain 16-bit pixels hold five bits a channel, the top bit unused.
  if (h.bitDepth == 16) return {0x7C00, 0x03E0, 0x001F, 0};
  // The fourth byte of a 32-bit pixel is alpha where a program put it there (see readUncompressed).
  return {0xFF0000, 0xFF00, 0xFF, h.bitDepth == 32 ? 0xFF000000 : 0};
}

// Row `y` (0 the top row) of the file: where it starts in `pixels`.
size_t storedRow(const BmpHeader& h, int height, int y) { return static_cast<size_t>(h.height < 0 ? y : height - 1 - y); }

void readUncompressed(std::span<const uint8_t> bytes, const BmpHeader& h, Picture& p) {
  // Rows are padded to four bytes: 5 pixels of 24 bits are 120 bits, and 151 / 32 * 4 gives 16
  // bytes for 15 of data.
  const size_t stride = (static_cast<size_t>(p.width) * static_cast<size_t>(h.bitDepth) + 31) / 32 * 4;
  // The offset is compared first, as the unsigned subtraction after it would wrap if the offset
  // lay past the end.
  if (h.pixelOffset > bytes.size() || stride * static_cast<size_t>(p.height) > bytes.size() - h.pixelOffset)
    throw PictureError("the file ends before its last row of pixels");
  const Masks masks = p.indexed ? Masks{} : masksOf(bytes, h);
  const size_t bytesPerPixel = static_cast<size_t>(h.bitDepth) / 8;
  for (int y = 0; y < p.height; ++y) {
    const uint8_t* row = bytes.data() + h.pixelOffset + stride * storedRow(h, p.height, y);
    for (int x = 0; x < p.width; ++x) {
      if (p.indexed) {
        const int perByte = 8 / h.bitDepth;
        // The leftmost pixel sits in the highest bits: at 4 bits, x = 0 shifts by 4 and x = 1 by
        // 0.
        const int shift = 8 - h.bitDepth * (x % perByte + 1);
        p.indices.push_back(static_cast<uint8_t>((row[x / perByte] >> shift) & ((1 << h.bitDepth) - 1)));
        continue;
      }
      uint32_t v = 0;
      for (size_t k = 0; k < bytesPerPixel; ++k) v |= static_cast<uint32_t>(row[static_cast<size_t>(x) * bytesPerPixel + k]) << (8 * k);
      p.pixels.push_back({channel(v, masks.r), channel(v, masks.g), channel(v, masks.b), channel(v, masks.a)});
    }
  }
  // Writers that leave the fourth byte unused leave it 0: then every pixel is opaque.
  bool anyAlpha = false;
  for (const Rgba& px : p.pixels) anyAlpha = anyAlpha || px.a != 0;
  // Without an alpha mask, channel() has already made each pixel opaque.
  if (!anyAlpha && masks.a != 0)
    for (Rgba& px : p.pixels) px.a = 255;
}

// Run-length pictures (RLE8, RLE4): runs and literal stretches, row ends,
// the picture's end and jumps; pixels never set keep index 0.
void readRunLengths(std::span<const uint8_t> bytes, const BmpHeader& h, Picture& p) {
  const bool four = h.compression == 2;
  p.indices.assign(static_cast<size_t>(p.width) * static_cast<size_t>(p.height), 0);
  size_t at = h.pixelOffset;
  int x = 0, row = 0;  // row counts from the bottom
  // Each read of the compressed data goes through here, so a cut-off file throws instead of
  // reading past its end.
  auto next = [&]() -> uint8_t {
    if (at >= bytes.size()) throw PictureError("the file ends before its compressed pixels do");
    return bytes[at++];
  };
  auto put = [&](uint8_t index) {
    if (x < p.width && row < p.height)
      p.indices[static_cast<size_t>(p.height - 1 - row) * static_cast<size_t>(p.width) + static_cast<size_t>(x)] = index;
    // x advances even beyond the right edge, where nothing is stored, so the width check at the
    // end of each round can notice a row that never ends.
    ++x;
  };
  // Filling or jumping past the top row ends the picture too, even without an end code.
  while (row < p.height) {
    const uint8_t count = next(), value = next();
    if (count > 0) {
      // An RLE4 run alternates the two halves of its byte: count 3 of 0x4A gives 4, 10, 4.
      for (int i = 0; i < count; ++i) put(four ? static_cast<uint8_t>(i % 2 ? value & 15 : value >> 4) : value);
    } else if (value == 0) {
      x = 0, ++row;
    } else if (value == 1) {
      break;
    } else if (value == 2) {
      // A jump is relative to the current position, right and then up; the pixels it skips stay 0.
      x += next();
      row += next();
    } else {
      // Five RLE4 pixels take (5 + 1) / 2 = 3 bytes. The low half of the third is dropped, since 2
      // * 2 + 1 is not below 5, and the odd byte count calls for one byte of padding.
      const int stored = four ? (value + 1) / 2 : value;
      for (int i = 0; i < stored; ++i) {
        const uint8_t b = next();
        if (four) {
          put(static_cast<uint8_t>(b >> 4));
          if (2 * i + 1 < value) put(static_cast<uint8_t>(b & 15));
        } else {
          put(b);
        }
      }
      if (stored % 2) next();  // literal stretches end on a word
    }
    if (x > 2 * kLargestSide) throw PictureError("a compressed row runs far past the picture's width");
  }
}

void readColourTable(std::span<const uint8_t> bytes, const BmpHeader& h, Picture& p) {
  const size_t start = 14 + h.headerSize + (h.compression == 3 && h.headerSize == 40 ? 12 : 0);
  const size_t entries = std::min<size_t>(h.tableEntries, 256);
  if (start + entries * h.entryBytes > bytes.size()) throw PictureError("the file ends before its colour table");
  for (size_t k = 0; k < entries; ++k) {
    const uint8_t* e = bytes.data() + start + k * h.entryBytes;
    // Entries are stored blue first; any further byte is ignored and the colour taken as opaque.
    p.palette.push_back({e[2], e[1], e[0], 255});
  }
}

}  // namespace

Picture decodeBmp(std::span<const uint8_t> bytes) {
  const std::optional<BmpHeader> header = inspectBmpHeader(bytes);
  if (!header || bytes[0] != 'B' || bytes[1] != 'M') throw PictureError("neither a PNG nor a BMP file this tool reads");
  const BmpHeader& h = *header;
  const int d = h.bitDepth;
  if (d != 1 && d != 4 && d != 8 && d != 16 && d != 24 && d != 32)
    throw PictureError(std::to_string(d) + " bits a pixel");
  const bool runLengths = (h.compression == 1 && d == 8) || (h.compression == 2 && d == 4);
  if (h.compression != 0 && !runLengths && !(h.compression == 3 && (d == 16 || d == 32)))
    throw PictureError(describeBmp(h) + ", a compression this tool does not read");
  checkSize(h.width, h.height < 0 ? -h.height : h.height);
  // Run-length rows are counted from the bottom, so only a positive height fits the reader.
  if (runLengths && h.height < 0) throw PictureError("a top-down compressed picture");
  if (h.pixelOffset < 14 + h.headerSize) throw PictureError("its pixels said to start inside its headers");
  Picture p;
  p.width = static_cast<int>(h.width);
  p.height = static_cast<int>(h.height < 0 ? -h.height : h.height);
  p.indexed = d <= 8;
  if (p.indexed) {
    readColourTable(bytes, h, p);
    if (p.palette.empty()) throw PictureError("an empty colour table");
  }
  if (runLengths) readRunLengths(bytes, h, p);
  else readUncompressed(bytes, h, p);
  // A short table is fine as long as no pixel points past it: with 16 entries index 15 passes and
  // 16 throws. This also covers the 0 of pixels that run-length data never set.
  for (uint8_t i : p.indices)
    if (i >= p.palette.size())
      throw PictureError("a pixel of index " + std::to_string(i) + " in a colour table of " +
                         std::to_string(p.palette.size()) + " colours");
  return p;
}

}  // namespace qm::bmp
