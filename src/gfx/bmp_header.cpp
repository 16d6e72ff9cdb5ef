/*
 * Reads the header fields of a BMP file into a BmpHeader and puts them into words, without
 * touching pixels or throwing on a header it does not know. inspectBmpHeader checks the length
 * before each group of reads; the other two functions work on its result alone. It accepts more
 * header sizes, depths and compressions than the drawing code does, so that a message can name
 * what a file holds.
 */
#include "gfx/bmp_header.h"

namespace qm {

namespace {

constexpr size_t kFileHeaderBytes = 14;

uint32_t read16(std::span<const uint8_t> b, size_t at) { return static_cast<uint32_t>(b[at] | (b[at + 1] << 8)); }
uint32_t read32(std::span<const uint8_t> b, size_t at) { return read16(b, at) | (read16(b, at + 2) << 16); }

bool knownHeaderSize(uint32_t size) {
  return size == 12 || size == 40 || size == 52 || size == 56 || size == 108 || size == 124;
}

const char* compressionName(uint32_t compression) {
  switch (compression) {
    case 1: return "RLE8";
    case 2: return "RLE4";
    case 4: return "JPEG";
    case 5: return "PNG";
    default: return nullptr;
  }
}

}  // namespace

std::optional<BmpHeader> inspectBmpHeader(std::span<const uint8_t> bytes) {
  if (bytes.size() < kFileHeaderBytes + 4) return std::nullopt;
  BmpHeader h;
  h.headerSize = read32(bytes, kFileHeaderBytes);
  // The size field is tested first and then the whole header's length, which keeps the reads up to
  // offset 14 + 35 inside the bytes for headers of 40 bytes or more.
  if (!knownHeaderSize(h.headerSize) || bytes.size() < kFileHeaderBytes + h.headerSize) return std::nullopt;
  h.pixelOffset = read32(bytes, 10);
  const size_t i = kFileHeaderBytes;
  if (h.headerSize == 12) {
    // The 12-byte header holds 16-bit sizes; the larger ones hold 32-bit sizes.
    h.width = static_cast<int16_t>(read16(bytes, i + 4));
    h.height = static_cast<int16_t>(read16(bytes, i + 6));
    h.bitDepth = static_cast<int>(read16(bytes, i + 10));
    h.entryBytes = 3;
  } else {
    h.width = static_cast<int32_t>(read32(bytes, i + 4));
    h.height = static_cast<int32_t>(read32(bytes, i + 8));
    h.bitDepth = static_cast<int>(read16(bytes, i + 14));
    h.compression = read32(bytes, i + 16);
    h.tableEntries = read32(bytes, i + 32);
    h.entryBytes = 4;
  }
  // An absent count means a full table: 4 bits give 1 << 4 = 16 entries, 8 bits give 256.
  if (h.bitDepth <= 8 && (h.tableEntries == 0 || h.headerSize == 12)) h.tableEntries = 1u << h.bitDepth;
  if (h.bitDepth > 8 && h.headerSize == 12) h.tableEntries = 0;
  return h;
}

uint32_t engineBmpPixelOffset(const BmpHeader& header) {
  // For a 40-byte header this is 14 + 40 + 256 * 4 = 1078, whatever tableEntries says.
  return static_cast<uint32_t>(kFileHeaderBytes) + header.headerSize + 256 * header.entryBytes;
}

std::string describeBmp(const BmpHeader& header) {
  std::string text = "a";
  // Bit fields (3, 6) only say where the colours lie in a pixel: no compression.
  if (header.compression != 0 && header.compression != 3 && header.compression != 6) {
    const char* name = compressionName(header.compression);
    text += " compressed (" + (name ? std::string(name) : "method " + std::to_string(header.compression)) + ")";
  }
  if (header.height < 0) text += " top-down (negative height)";
  // Height is 64 bits wide, so negating even the lowest 32-bit value cannot overflow.
  text += " picture of " + std::to_string(header.width) + " x " +
          std::to_string(header.height < 0 ? -header.height : header.height) + ", " +
          std::to_string(header.bitDepth) + (header.bitDepth == 1 ? " bit" : " bits") + " a pixel";
  if (header.bitDepth <= 8) text += ", " + std::to_string(header.tableEntries) + " colours";
  if (header.headerSize != 40 && header.headerSize != 12)
    text += ", an information header of " + std::to_string(header.headerSize) + " bytes";
  return text;
}

}  // namespace qm
