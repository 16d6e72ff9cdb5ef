/*
 * Builds a whole 8-bit BMP in memory: the 14-byte file header, the 40-byte information header, 256
 * colour entries, then the pixel rows. The sizes are worked out first because the header that
 * states them comes first. The fields carry no names in the file, so the order of the put calls is
 * the format.
 */
#include "bmp8_writer.h"

#include <stdexcept>

namespace qm {

namespace {

// Low byte first whatever the host's byte order; bits above 16 are dropped.
void put16(std::vector<uint8_t>& out, uint32_t v) {
  out.push_back(uint8_t(v));
  out.push_back(uint8_t(v >> 8));
}

void put32(std::vector<uint8_t>& out, uint32_t v) {
  put16(out, v & 0xFFFF);
  put16(out, v >> 16);
}

}  // namespace

std::vector<uint8_t> encodeBmp8(int width, int height, const std::vector<uint8_t>& pixels,
                                const ColourTable& colours) {
  if (width <= 0 || height <= 0) throw std::runtime_error("a picture needs a positive width and height");
  if (pixels.size() != size_t(width) * size_t(height))
    throw std::runtime_error("pixel count does not match the picture size");
  const uint32_t dataOffset = 14 + 40 + 1024;
  // Rounds up to a multiple of 4: width 5 gives 8, width 8 stays 8.
  const uint32_t stride = (uint32_t(width) + 3) / 4 * 4;
  const uint32_t dataSize = stride * uint32_t(height);
  std::vector<uint8_t> out;
  out.reserve(dataOffset + dataSize);
  out.push_back('B');
  out.push_back('M');
  put32(out, dataOffset + dataSize);
  put32(out, 0);
  put32(out, dataOffset);
  put32(out, 40);
  put32(out, uint32_t(width));
  put32(out, uint32_t(height));
  put16(out, 1);
  put16(out, 8);
  put32(out, 0);  // no compression
  put32(out, dataSize);
  put32(out, 2835);  // 72 dpi
  put32(out, 2835);
  put32(out, 256);
  put32(out, 0);
  // Blue comes first, and a zero byte fills each entry to 4 bytes: 256 x 4 is the 1024 in
  // dataOffset.
  for (const Rgb& c : colours) {
    out.push_back(c.b);
    out.push_back(c.g);
    out.push_back(c.r);
    out.push_back(0);
  }
  // A positive height in the header means bottom row first, so the rows go out in reverse.
  for (int row = height - 1; row >= 0; --row) {
    out.insert(out.end(), pixels.begin() + ptrdiff_t(row) * width, pixels.begin() + ptrdiff_t(row + 1) * width);
    out.resize(out.size() + (stride - uint32_t(width)), 0);
  }
  return out;
}

}  // namespace qm
