/*
 * Draws an 8-bit BMP one pixel at a time, taking each header field through le. A file whose header
 * is neither 40 nor 12 bytes long, or whose depth is not 8, draws nothing.
 */
#include "oracles/literal_bmp.h"

namespace qm::oracle {

namespace {

int32_t le(std::span<const uint8_t> b, size_t at, int bytes) {
  uint32_t v = 0;
  for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | b[at + static_cast<size_t>(i)];
  // Two-byte fields are sign-extended: FF FF gives -1, not 65535.
  return bytes == 2 ? static_cast<int16_t>(v) : static_cast<int32_t>(v);
}

}  // namespace

void drawBmpLiteral(Screen& target, std::span<const uint8_t> file, int16_t x, int16_t y) {
  if (file.size() < 18) return;
  const int16_t header = static_cast<int16_t>(le(file, 14, 2));
  if (header != 40 && header != 12) return;
  const bool wide = header == 40;
  const int32_t width = le(file, 18, wide ? 4 : 2);
  const int32_t height = le(file, wide ? 22 : 20, wide ? 4 : 2);
  const int32_t depth = le(file, wide ? 28 : 24, 2);
  if (depth != 8) return;
  // The pixels start at 14 + 40 + 1024 = 1078 or at 14 + 12 + 768 = 794.
  size_t next = 14 + static_cast<size_t>(header) + 256 * (wide ? 4u : 3u);
  for (int32_t row = height - 1; row >= 0; --row)
    for (int32_t column = 0; column < width; ++column) {
      if (next >= file.size()) return;
      const uint8_t b = file[next++];
      const int32_t X = x + column, Y = y + row;
      // A clipped pixel has already used up its byte, so the rest stay aligned.
      if (X < 0 || Y < 0 || X > 319 || Y > 199) continue;
      target[static_cast<size_t>(X + 320 * Y)] = b;
    }
}

}  // namespace qm::oracle
