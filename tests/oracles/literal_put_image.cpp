/*
 * Copies a tile block onto the 320 by 200 screen byte by byte, trading speed for being easy to
 * check.
 */
#include "oracles/literal_put_image.h"

namespace qm::oracle {

void putImageLiteral(Screen& target, std::span<const uint8_t> block, int16_t x, int16_t y, int16_t key) {
  if (block.size() < 4) return;
  // The width is stored times eight: a stored 128 gives 16 pixels.
  const int w = (block[0] | (block[1] << 8)) >> 3;
  const int h = block[2] | (block[3] << 8);
  size_t next = 4;
  for (int r = 0; r < h; ++r)
    for (int c = 0; c < w; ++c) {
      if (next >= block.size()) return;
      const uint8_t p = block[next++];
      if (p == (key & 0xFF)) continue;
      const int X = x + c, Y = y + r;
      if (X < 0 || Y < 0 || X > 319 || Y > 199) continue;
      target[static_cast<size_t>(X + 320 * Y)] = p;
    }
}

}  // namespace qm::oracle
