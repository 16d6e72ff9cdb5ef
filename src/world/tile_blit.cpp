#include "world/tile_blit.h"

#include <algorithm>

namespace qm {

void putTile16InRows(Screen& target, const uint8_t* pixels, int x, int y, int top, int bottom, uint8_t key) {
  const int r0 = std::max({0, top - y, -y});
  const int r1 = std::min({kBlitSide, bottom - y, kScreenHeight - y});
  if (r0 >= r1 || x <= -kBlitSide || x >= kScreenWidth) return;
  const Row16 keys = keyRow(key);
  if (x >= 0 && x + kBlitSide <= kScreenWidth) {
    blendRows(target.data() + (y + r0) * kScreenWidth + x, pixels, r0, r1, keys);
    return;
  }
  // Cut by the left or right edge. The sixteen bytes at the block's place run
  // on into the neighbouring screen row; those columns are masked out and
  // written back unchanged. Only where they would leave the frame altogether
  // does the row go pixel by pixel.
  const int c0 = std::max(0, -x), c1 = std::min(kBlitSide, kScreenWidth - x);
  Row16 outside;
  for (int c = 0; c < kBlitSide; ++c) outside[c] = c < c0 || c >= c1 ? 0xFF : 0;
  for (int r = r0; r < r1; ++r) {
    const uint8_t* src = pixels + r * kBlitSide;
    const int start = (y + r) * kScreenWidth + x;
    if (start >= 0 && start + kBlitSide <= kScreenBytes) {
      uint8_t* dst = target.data() + start;
      Row16 s, d;
      std::memcpy(&s, src, sizeof s);
      std::memcpy(&d, dst, sizeof d);
      const Row16 keep = (Row16)(s == keys) | outside;
      const Row16 out = (d & keep) | (s & ~keep);
      std::memcpy(dst, &out, sizeof out);
    } else {
      uint8_t* dst = target.data() + (y + r) * kScreenWidth;
      for (int c = c0; c < c1; ++c) dst[x + c] = src[c] == key ? dst[x + c] : src[c];
    }
  }
}

}  // namespace qm
