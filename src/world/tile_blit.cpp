#include "world/tile_blit.h"

#include <algorithm>

#include "gfx/frame_library.h"

namespace qm {

void putBlockFast(Screen& target, std::span<const uint8_t> block, int x, int y, uint8_t key) {
  if (block.size() < 4 + kBlitSide * kBlitSide || !is16x16(block.data())) {
    putImage(target, block, static_cast<int16_t>(x), static_cast<int16_t>(y), key);
    return;
  }
  if (x <= -kBlitSide || x >= kScreenWidth || y <= -kBlitSide || y >= kScreenHeight) return;
  const uint8_t* pixels = block.data() + 4;
  const int r0 = std::max(0, -y), r1 = std::min(kBlitSide, kScreenHeight - y);
  if (x >= 0 && x + kBlitSide <= kScreenWidth) {
    blendRows(target.data() + (y + r0) * kScreenWidth + x, pixels, r0, r1, keyRow(key));
    return;
  }
  // Cut by the left or right edge: pixel by pixel over the visible columns.
  const int c0 = std::max(0, -x), c1 = std::min(kBlitSide, kScreenWidth - x);
  for (int r = r0; r < r1; ++r) {
    const uint8_t* src = pixels + r * kBlitSide;
    uint8_t* dst = target.data() + (y + r) * kScreenWidth + x;
    for (int c = c0; c < c1; ++c)
      if (src[c] != key) dst[c] = src[c];
  }
}

}  // namespace qm
