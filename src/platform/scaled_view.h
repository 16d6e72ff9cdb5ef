#pragma once
// The 320x200 indexed screen scaled (nearest neighbour) into a 32-bit window
// picture of any size, 4:3 with black bars. Only the screen rows that changed
// since the last draw are redrawn (shown_screen.h), and the whole picture
// when the colours or the window change.
#include <array>
#include <cstdint>
#include <vector>

#include "core/screen_types.h"
#include "platform/shown_screen.h"

namespace qm {

struct PixelRows {
  uint32_t* pixels = nullptr;
  int width = 0;
  int height = 0;
  int pitchPixels = 0;  // distance between rows, in pixels
};

// Window rows [first, end) were rewritten.
struct RowSpan {
  int first = 0;
  int end = 0;
  bool empty() const { return first >= end; }
};

class ScaledView {
 public:
  // `colours` holds each palette index as the target stores it.
  RowSpan draw(const Screen& video, const std::array<uint32_t, 256>& colours, uint32_t black, PixelRows target);
  // The next draw rewrites the whole picture (the window was exposed).
  void invalidate() { shown_.invalidate(); }

 private:
  void layOut(const PixelRows& target);
  void fillBars(const PixelRows& target, uint32_t black) const;

  ShownScreen shown_;
  PixelRows laidOut_;
  int viewX_ = 0, viewY_ = 0, viewWidth_ = 0;
  std::vector<int> sourceColumn_;  // per view column: the screen column shown there
  std::vector<int> rowStart_;      // per screen row: its first window row; one more entry for the end
};

}  // namespace qm
