#pragma once
// What a window's picture or the page's canvas last showed of the screen, so
// that only the rows that changed are drawn again: a still scene costs
// little, and a whole picture comes only with new colours.
#include <array>
#include <cstdint>
#include <cstring>

#include "core/screen_types.h"

namespace qm {

class ShownScreen {
 public:
  // The next update draws every row (the picture was lost or moved).
  void invalidate() { valid_ = false; }
  // Whether the next update draws every row: nothing shown yet, or new colours.
  bool redrawsAll(const std::array<uint32_t, 256>& colours) const { return !valid_ || colours != colours_; }
  // Calls drawRow(y) for each screen row unlike the one shown (every row when
  // `all`) and takes it as shown; then the colours.
  template <typename DrawRow>
  void update(const Screen& video, const std::array<uint32_t, 256>& colours, bool all, DrawRow drawRow) {
    for (int y = 0; y < kScreenHeight; ++y) {
      const size_t at = static_cast<size_t>(y) * kScreenWidth;
      if (!all && std::memcmp(video.data() + at, shown_.data() + at, kScreenWidth) == 0) continue;
      drawRow(y);
      std::memcpy(shown_.data() + at, video.data() + at, kScreenWidth);
    }
    colours_ = colours;
    valid_ = true;
  }

 private:
  bool valid_ = false;
  Screen shown_{};
  std::array<uint32_t, 256> colours_{};
};

}  // namespace qm
