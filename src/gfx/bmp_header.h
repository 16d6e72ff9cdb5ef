#pragma once
// What a BMP file says of itself in its headers, read without drawing it:
// for the checks that refuse a picture the loader would not show as meant,
// and for the tools that read other programs' BMP files.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace qm {

// The little-endian fields of a BMP file; the caller sees that they lie within `bytes`.
inline uint32_t bmpRead16(std::span<const uint8_t> bytes, size_t at) {
  return static_cast<uint32_t>(bytes[at] | (bytes[at + 1] << 8));
}
inline uint32_t bmpRead32(std::span<const uint8_t> bytes, size_t at) {
  return bmpRead16(bytes, at) | (bmpRead16(bytes, at + 2) << 16);
}

struct BmpHeader {
  uint32_t headerSize = 0;    // the information header's own size field
  int64_t width = 0;
  int64_t height = 0;         // negative: rows stored top row first
  int bitDepth = 0;
  uint32_t compression = 0;   // 0 none, 1 RLE8, 2 RLE4, 3 bit fields, ...
  uint32_t tableEntries = 0;  // colours in the colour table
  uint32_t entryBytes = 0;    // 4, or 3 after a 12-byte header
  uint32_t pixelOffset = 0;   // where the file header says the pixels start
};

// The headers of a BMP file; nothing when the bytes hold no information
// header of a known size (12, 40, 52, 56, 108 or 124 bytes). As the loader,
// it does not look at the signature.
std::optional<BmpHeader> inspectBmpHeader(std::span<const uint8_t> bytes);

// Where a picture of the one layout every program of the engine reads
// puts its pixels: directly after a 256-entry colour table.
uint32_t engineBmpPixelOffset(const BmpHeader& header);

// "a picture of 320 x 200, 24 bits a pixel", "a compressed (RLE8) picture
// of 320 x 400, 8 bits a pixel, 256 colours": for messages.
std::string describeBmp(const BmpHeader& header);

}  // namespace qm
