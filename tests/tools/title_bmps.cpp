/*
 * Makes 8-bit title pictures as raw bytes and turns one into its top-row-first form by patching
 * the header and reordering the rows behind it.
 */
#include "tools/title_bmps.h"

#include <algorithm>

#include "support/minimal_game.h"

namespace qm::test {

uint32_t get32(const Bytes& b, size_t at) { return uint32_t(b[at] | (b[at + 1] << 8) | (b[at + 2] << 16)) | (uint32_t(b[at + 3]) << 24); }
void put32(Bytes& b, size_t at, uint32_t v) {
  for (int k = 0; k < 4; ++k) b[at + static_cast<size_t>(k)] = static_cast<uint8_t>(v >> (8 * k));
}

Bytes plainBmp() {
  Bytes pixels;
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) pixels.push_back(static_cast<uint8_t>((x / 20) % 16));
  return makeBmp8(kWidth, kHeight, pixels);
}

Bytes topDown(Bytes b) {
  const int32_t width = static_cast<int32_t>(get32(b, 18)), height = static_cast<int32_t>(get32(b, 22));
  // BMP rows are padded to a multiple of four bytes: 320 stays 320, while 321 would take 324.
  const long stride = (width + 3) / 4 * 4;
  put32(b, 22, static_cast<uint32_t>(-height));
  // A copy, since the loop overwrites the rows it would otherwise still read from.
  const Bytes rows(b.begin() + kPixelStart, b.end());
  for (long r = 0; r < height; ++r)
    std::copy_n(rows.begin() + (height - 1 - r) * stride, stride, b.begin() + static_cast<long>(kPixelStart) + r * stride);
  return b;
}

}  // namespace qm::test
