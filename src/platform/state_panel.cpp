/*
 * Lays text lines out as a box near the window's top left corner and paints them straight into the
 * window's pixels. Before each draw, prepare fetches the lines, fixes the scale and the box, and
 * reports whether the picture must be redrawn whole. draw repaints when linesChanged_ is set or
 * the picture was redrawn beneath, and returns the rows to show.
 */
#include "platform/state_panel.h"

#include <algorithm>
#include <cstddef>

#include "platform/panel_font.h"

namespace qm {

namespace {

// A character cell: the glyph with a column and two rows of space.
constexpr int kCellWidth = kPanelGlyphWidth + 1;
constexpr int kCellHeight = kPanelGlyphHeight + 2;
constexpr int kMargin = 4;   // between the window's corner and the panel
constexpr int kPadding = 3;  // between the panel's edge and its text
// The type grows by one for every so many pixels of window width.
constexpr int kWidthPerScale = 1000;

void fillRect(PixelRows target, int x, int y, int width, int height, uint32_t colour) {
  const int x0 = std::max(x, 0), x1 = std::min(x + width, target.width);
  const int y0 = std::max(y, 0), y1 = std::min(y + height, target.height);
  for (int row = y0; row < y1; ++row) {
    uint32_t* line = target.pixels + static_cast<std::ptrdiff_t>(row) * target.pitchPixels;
    // A rectangle wholly right of the target has x1 below x0; max then makes the range empty
    // instead of reversed.
    std::fill(line + x0, line + std::max(x0, x1), colour);
  }
}

}  // namespace

StatePanel::Box StatePanel::layOut() const {
  if (lines_.empty()) return {};
  size_t longest = 0;
  for (const std::string& line : lines_) longest = std::max(longest, line.size());
  const int s = scale_;
  return {kMargin * s, kMargin * s, (static_cast<int>(longest) * kCellWidth + 2 * kPadding) * s,
          (static_cast<int>(lines_.size()) * kCellHeight + 2 * kPadding) * s};
}

bool StatePanel::prepare(const Source& source, int width) {
  std::vector<std::string> lines;
  if (shown_ && source) lines = source();
  linesChanged_ = linesChanged_ || lines != lines_;
  lines_ = std::move(lines);
  // Integer division: 2560 pixels give 2, while 640 give 0, which max lifts to 1.
  scale_ = std::max(1, width / kWidthPerScale);
  const Box box = layOut();
  // Any change of a visible box counts, growth too; a first appearance does not, as the panel
  // covered nothing before.
  const bool moved = !box_.empty() && box != box_;
  if (box != box_) linesChanged_ = true;
  box_ = box;
  return moved;
}

RowSpan StatePanel::draw(PixelRows target, uint32_t ink, uint32_t paper, RowSpan rows) {
  if (box_.empty()) return rows;
  const int top = std::max(box_.y, 0), bottom = std::min(box_.y + box_.height, target.height);
  const bool under = rows.first < bottom && rows.end > top;
  if (!linesChanged_ && !under) return rows;
  linesChanged_ = false;
  fillRect(target, box_.x, box_.y, box_.width, box_.height, paper);
  const int s = scale_;
  for (size_t n = 0; n < lines_.size(); ++n) {
    const int lineY = box_.y + (kPadding + static_cast<int>(n) * kCellHeight) * s;
    for (size_t i = 0; i < lines_[n].size(); ++i) {
      const auto& glyph = panelGlyph(lines_[n][i]);
      const int charX = box_.x + (kPadding + static_cast<int>(i) * kCellWidth) * s;
      for (int gy = 0; gy < kPanelGlyphHeight; ++gy)
        for (int gx = 0; gx < kPanelGlyphWidth; ++gx)
          if (glyph[static_cast<size_t>(gy)] & (0x10 >> gx)) fillRect(target, charX + gx * s, lineY + gy * s, s, s, ink);
    }
  }
  // A box wholly below the target painted nothing. An empty span is replaced rather than joined,
  // since its ends could stretch the result.
  if (top < bottom)
    rows = rows.empty() ? RowSpan{top, bottom} : RowSpan{std::min(rows.first, top), std::max(rows.end, bottom)};
  return rows;
}

}  // namespace qm
