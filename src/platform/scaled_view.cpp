/*
 * Scales the 320x200 screen into a window's pixels as a centred 4:3 picture with bars around it.
 * The layout is worked out once per target and kept as tables: a source column for each picture
 * column, and the first window row of each screen row. Drawing goes through shown_, which decides
 * which screen rows are redrawn, and returns the span of window rows touched.
 */
#include "platform/scaled_view.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

namespace qm {

void ScaledView::layOut(const PixelRows& target) {
  laidOut_ = target;
  // Each screen pixel is 1.2 times as tall as wide: a 320x240 picture.
  int width = target.width, height = target.height;
  // A 1920x1080 window is too wide, so the picture becomes 1440x1080 with viewX_ 240; an 800x800
  // one gets 800x600 with viewY_ 100. The 64-bit products cannot overflow.
  if (int64_t{width} * 3 > int64_t{height} * 4)
    width = height * 4 / 3;
  else
    height = width * 3 / 4;
  viewWidth_ = width;
  viewX_ = (target.width - width) / 2;
  viewY_ = (target.height - height) / 2;
  sourceColumn_.resize(static_cast<size_t>(width));
  for (int x = 0; x < width; ++x) sourceColumn_[static_cast<size_t>(x)] = x * kScreenWidth / width;
  // The extra last entry is the picture's end, so row y always covers rowStart_[y] up to
  // rowStart_[y + 1].
  rowStart_.assign(kScreenHeight + 1, viewY_ + height);
  // Going upwards lets the topmost window row win: at height 1080, screen row 0 covers rows 0..5
  // and row 1 starts at 6.
  for (int y = height - 1; y >= 0; --y) rowStart_[static_cast<size_t>(y * kScreenHeight / height)] = viewY_ + y;
  // A screen row no window row shows (a window under 200 rows) starts where the next one does.
  for (int y = kScreenHeight - 1; y >= 0; --y)
    rowStart_[static_cast<size_t>(y)] = std::min(rowStart_[static_cast<size_t>(y)], rowStart_[static_cast<size_t>(y) + 1]);
}

void ScaledView::fillBars(const PixelRows& target, uint32_t black) const {
  const int viewEnd = rowStart_[kScreenHeight];
  for (int y = 0; y < target.height; ++y) {
    uint32_t* row = target.pixels + static_cast<std::ptrdiff_t>(y) * target.pitchPixels;
    if (y < viewY_ || y >= viewEnd) {
      std::fill(row, row + target.width, black);
    } else {
      std::fill(row, row + viewX_, black);
      std::fill(row + viewX_ + viewWidth_, row + target.width, black);
    }
  }
}

RowSpan ScaledView::draw(const Screen& video, const std::array<uint32_t, 256>& colours, uint32_t black,
                         PixelRows target) {
  // A new buffer or size holds nothing drawn so far, so both the tables and the record of what is
  // shown are out of date.
  if (target.pixels != laidOut_.pixels || target.width != laidOut_.width || target.height != laidOut_.height ||
      target.pitchPixels != laidOut_.pitchPixels) {
    layOut(target);
    shown_.invalidate();
  }
  const bool full = shown_.redrawsAll(colours);
  if (full) fillBars(target, black);
  // Starts out empty, with first past end, so the min and max below work from the first row drawn.
  RowSpan span{target.height, 0};
  shown_.update(video, colours, full, [&](int y) {
    const uint8_t* source = video.data() + static_cast<std::ptrdiff_t>(y) * kScreenWidth;
    const int first = rowStart_[static_cast<size_t>(y)], end = rowStart_[static_cast<size_t>(y) + 1];
    if (first >= end) return;
    uint32_t* row = target.pixels + static_cast<std::ptrdiff_t>(first) * target.pitchPixels + viewX_;
    for (int x = 0; x < viewWidth_; ++x) row[x] = colours[source[sourceColumn_[static_cast<size_t>(x)]]];
    // Scaling is done once per screen row; its other window rows are plain copies.
    for (int copy = first + 1; copy < end; ++copy)
      std::memcpy(target.pixels + static_cast<std::ptrdiff_t>(copy) * target.pitchPixels + viewX_, row,
                  static_cast<size_t>(viewWidth_) * sizeof(uint32_t));
    span.first = std::min(span.first, first);
    span.end = std::max(span.end, end);
  });
  // The bars were painted too, so the whole height counts as changed.
  if (full) span = {0, target.height};
  return span;
}

}  // namespace qm
