// The state panel drawn into window pixels: its box, its type, and what it
// asks the view to draw again.
#include "platform/state_panel.h"

#include <gtest/gtest.h>

#include <set>

#include "platform/panel_font.h"

namespace qm {
namespace {

// Three distinct values, so at() and count() can tell an untouched pixel from the panel's ink and
// its background.
constexpr uint32_t kPicture = 0x111111, kInk = 0xffffff, kPaper = 0x000080;

// A picture in memory whose rows follow each other without a gap: pixel (x, y) sits at y * width +
// x, and rows() passes the width again as its last value for that reason.
struct Window {
  explicit Window(int w, int h) : width(w), height(h), pixels(static_cast<size_t>(w * h), kPicture) {}
  PixelRows rows() { return {pixels.data(), width, height, width}; }
  uint32_t at(int x, int y) const { return pixels[static_cast<size_t>(y * width + x)]; }
  int count(uint32_t colour) const { return static_cast<int>(std::count(pixels.begin(), pixels.end(), colour)); }
  int width, height;
  std::vector<uint32_t> pixels;
};

// The source owns its copy of the text and hands out a fresh one on each call, so it stays valid
// after the argument is gone.
StatePanel::Source lines(std::vector<std::string> text) {
  return [text] { return text; };
}

TEST(StatePanel, DrawsItsLinesInABoxAtTheTopLeftAndWidensTheRows) {
  Window w(400, 300);
  StatePanel panel(true);
  EXPECT_FALSE(panel.prepare(lines({"AB", "C"}), w.width));
  const RowSpan rows = panel.draw(w.rows(), kInk, kPaper, {});
  // Two cells of 6 x 9 and 3 pixels of padding around, 4 pixels from the corner.
  EXPECT_EQ(rows.first, 4);
  // `end` is one past the last row of the box: 4 + 18 + 6 = 28, and row 27 is still paper.
  EXPECT_EQ(rows.end, 4 + 2 * 9 + 6);
  EXPECT_EQ(w.at(3, 4), kPicture);
  EXPECT_EQ(w.at(4, 4), kPaper);
  EXPECT_EQ(w.at(4 + 2 * 6 + 6 - 1, 4 + 2 * 9 + 6 - 1), kPaper);
  EXPECT_EQ(w.at(4 + 2 * 6 + 6, 4), kPicture);
  // "A" starts with .###. : its top row inks columns 1..3 of its cell.
  EXPECT_EQ(w.at(7, 7), kPaper);
  // The text starts at 4 + 3 = 7, and column 0 of the "A" is blank there, so the first ink is at x
  // = 8.
  EXPECT_EQ(w.at(8, 7), kInk);
  EXPECT_GT(w.count(kInk), 20);
}

TEST(StatePanel, RedrawsOnlyWhenItsLinesChangeOrThePictureWasDrawnUnderIt) {
  Window w(400, 300);
  StatePanel panel(true);
  panel.prepare(lines({"x"}), w.width);
  panel.draw(w.rows(), kInk, kPaper, {});
  // Wiping the pixels makes any later drawing visible. The panel is not told of it: it learns what
  // was drawn under it from the span given to draw().
  std::fill(w.pixels.begin(), w.pixels.end(), kPicture);
  panel.prepare(lines({"x"}), w.width);
  // One line takes rows 4 to 18 (9 + 6 rows), which 200 to 210 do not touch, so the span comes
  // back as it went in.
  EXPECT_TRUE(panel.draw(w.rows(), kInk, kPaper, {200, 210}).first == 200) << "rows far below: left alone";
  EXPECT_EQ(w.count(kPaper), 0);
  // Row 10 lies inside the box, so the panel is drawn again and the span grows up to its top row.
  const RowSpan under = panel.draw(w.rows(), kInk, kPaper, {10, 11});
  EXPECT_EQ(under.first, 4);
  EXPECT_GT(w.count(kPaper), 0);
  panel.prepare(lines({"y"}), w.width);
  std::fill(w.pixels.begin(), w.pixels.end(), kPicture);
  // The span is empty, so the changed line alone has to cause this drawing.
  panel.draw(w.rows(), kInk, kPaper, {});
  EXPECT_GT(w.count(kPaper), 0) << "new lines are drawn";
}

TEST(StatePanel, AskingTheViewToRedrawWhenItShrinksOrGoes) {
  StatePanel panel(true);
  EXPECT_FALSE(panel.prepare(lines({"long line"}), 400));
  EXPECT_FALSE(panel.prepare(lines({"long line"}), 400));
  // The narrower box no longer covers all of the old one, so the picture has to be drawn again
  // where the wider one stood.
  EXPECT_TRUE(panel.prepare(lines({"short"}), 400));
  panel.toggle();
  EXPECT_FALSE(panel.shown());
  int asked = 0;
  const StatePanel::Source counting = [&asked] {
    ++asked;
    return std::vector<std::string>{"x"};
  };
  EXPECT_TRUE(panel.prepare(counting, 400)) << "the picture under it comes back";
  EXPECT_FALSE(panel.prepare(counting, 400));
  EXPECT_EQ(asked, 0) << "a hidden panel asks for nothing";
}

TEST(StatePanel, StaysInsideASmallWindow) {
  Window w(20, 10);
  StatePanel panel(true);
  // Four lines would need 4 * 9 + 6 = 42 rows below row 4, but the window has 10, so the box is
  // cut at the window's edges.
  panel.prepare(lines({"a line far wider than the window", "2", "3", "4"}), w.width);
  const RowSpan rows = panel.draw(w.rows(), kInk, kPaper, {});
  EXPECT_EQ(rows.end, 10);
  EXPECT_EQ(w.at(19, 9), kPaper);
}

TEST(PanelFont, EveryPrintableCharacterHasItsOwnGlyph) {
  std::set<std::array<uint8_t, kPanelGlyphHeight>> seen;
  // '~' is 126, so c reaches 127 and the loop ends without overflowing a signed char.
  for (char c = '!'; c <= '~'; ++c) {
    const auto& glyph = panelGlyph(c);
    EXPECT_TRUE(std::any_of(glyph.begin(), glyph.end(), [](uint8_t row) { return row != 0; })) << c;
    for (uint8_t row : glyph) EXPECT_LT(row, 1 << kPanelGlyphWidth) << c;
    EXPECT_TRUE(seen.insert(glyph).second) << c << " looks like another character";
  }
  EXPECT_EQ(panelGlyph('\x1b'), panelGlyph('?'));
  // Where char is signed this value is negative, so the lookup must not use it as an index as it
  // stands.
  EXPECT_EQ(panelGlyph(static_cast<char>(0xe9)), panelGlyph('?'));
}

}  // namespace
}  // namespace qm
