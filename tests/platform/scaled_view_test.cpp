// The window picture: every window pixel shows the screen pixel below it at
// 4:3, the bars stay black, and a redraw touches only the rows that changed.
#include <gtest/gtest.h>

#include <numeric>
#include <vector>

#include "platform/scaled_view.h"

namespace qm {
namespace {

constexpr uint32_t kBlack = 0xFF000000u;
// Its top byte is 0x12, while black and the test colours have 0xFF there, so a pixel still holding
// this value was not written.
constexpr uint32_t kPoison = 0x12345678u;

std::array<uint32_t, 256> greyColours(uint32_t tint = 0) {
  std::array<uint32_t, 256> c{};
  // The index stays readable in the low byte, so no two indices share a colour. A tint in the
  // higher bytes changes all colours but no screen byte.
  for (uint32_t i = 0; i < 256; ++i) c[i] = 0xFF000000u | tint | i;
  return c;
}

Screen patterned() {
  Screen s{};
  // Neighbours in a row differ by 7 and rows by 205 (2240 + 13, modulo 256). As 205 is odd, no two
  // of the 200 rows are alike, so a picture shifted by a row or column fails. Without the 13 the
  // rows would repeat every fourth.
  for (size_t i = 0; i < s.size(); ++i) s[i] = static_cast<uint8_t>((i * 7 + i / 320 * 13) & 0xFF);
  return s;
}

struct Window {
  int width, height;
  std::vector<uint32_t> pixels;
  Window(int w, int h) : width(w), height(h), pixels(static_cast<size_t>(w * h), kPoison) {}
  PixelRows rows() { return {pixels.data(), width, height, width}; }
  uint32_t at(int x, int y) const { return pixels[static_cast<size_t>(y * width + x)]; }
};

TEST(ScaledView, EveryPixelShowsTheScreenPixelBelowItAtFourToThree) {
  const Screen video = patterned();
  const auto colours = greyColours();
  // The sizes are all 4:3, so there are no bars. 332 by 249 is the awkward one: its 320 columns
  // spread over 332, so just 12 are doubled.
  for (auto [w, h] : {std::pair{640, 480}, std::pair{320, 240}, std::pair{1000, 750}, std::pair{332, 249}}) {
    Window win(w, h);
    ScaledView view;
    EXPECT_EQ(view.draw(video, colours, kBlack, win.rows()).end, h);
    // Both divisions round down before the row is multiplied by 320. At 480 high, window rows 0 to
    // 2 show screen row 0, and rows 3 and 4 show row 1.
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        ASSERT_EQ(win.at(x, y), colours[video[static_cast<size_t>(y * 200 / h * 320 + x * 320 / w)]])
            << w << "x" << h << " at " << x << "," << y;
  }
}

// What the window and the page both keep of the screen: the rows to draw again.
TEST(ShownScreen, AsksForEveryRowFirstAndWithNewColoursThenOnlyForTheChangedOnes) {
  Screen video = patterned();
  ShownScreen shown;
  const auto rowsDrawn = [&](const std::array<uint32_t, 256>& colours) {
    std::vector<int> rows;
    // redrawsAll is an argument, so it is asked before update receives the new colours.
    shown.update(video, colours, shown.redrawsAll(colours), [&](int y) { rows.push_back(y); });
    return rows;
  };
  EXPECT_EQ(rowsDrawn(greyColours()).size(), 200u);
  EXPECT_TRUE(rowsDrawn(greyColours()).empty());
  // Flipping all bits is sure to change the byte. The second change is the last pixel of the
  // screen, which catches a comparison that stops short.
  video[57 * 320 + 3] ^= 0xFF;
  video[199 * 320 + 319] ^= 0xFF;
  EXPECT_EQ(rowsDrawn(greyColours()), (std::vector<int>{57, 199}));
  // No pixel has changed here, yet each row must be drawn again because its colours are new.
  EXPECT_EQ(rowsDrawn(greyColours(0x00001100u)).size(), 200u);
  shown.invalidate();
  EXPECT_EQ(rowsDrawn(greyColours(0x00001100u)).size(), 200u);
  EXPECT_TRUE(rowsDrawn(greyColours(0x00001100u)).empty());
}

TEST(ScaledView, AWindowOfOtherProportionsGetsBlackBarsAroundTheCentredPicture) {
  const Screen video = patterned();
  const auto colours = greyColours(0x00FF0000u);
  // 480 * 4 / 3 = 640 and (1000 - 640) / 2 = 180, so the picture covers columns 180 to 819. The
  // checks take the pixel on each side of both edges.
  Window wide(1000, 480);  // picture 640 wide at x 180
  ScaledView a;
  a.draw(video, colours, kBlack, wide.rows());
  for (int y : {0, 239, 479}) {
    EXPECT_EQ(wide.at(179, y), kBlack);
    EXPECT_EQ(wide.at(820, y), kBlack);
    EXPECT_EQ(wide.at(180, y), colours[video[static_cast<size_t>(y * 200 / 480) * 320]]);
    EXPECT_EQ(wide.at(819, y), colours[video[static_cast<size_t>(y * 200 / 480) * 320 + 319]]);
  }
  // 640 * 3 / 4 = 480 and (700 - 480) / 2 = 110, so the picture covers rows 110 to 589.
  Window tall(640, 700);  // picture 480 high at y 110
  ScaledView b;
  b.draw(video, colours, kBlack, tall.rows());
  for (int x : {0, 320, 639}) {
    EXPECT_EQ(tall.at(x, 109), kBlack);
    EXPECT_EQ(tall.at(x, 590), kBlack);
    EXPECT_EQ(tall.at(x, 110), colours[video[static_cast<size_t>(x / 2)]]);
    EXPECT_EQ(tall.at(x, 589), colours[video[199 * 320 + static_cast<size_t>(x / 2)]]);
  }
}

TEST(ScaledView, AnUnchangedScreenRewritesNothingAndAChangedRowOnlyItsWindowRows) {
  Screen video = patterned();
  const auto colours = greyColours();
  Window win(640, 480);
  ScaledView view;
  view.draw(video, colours, kBlack, win.rows());
  // With the target filled again, any pixel the next draw writes shows up, even one given the same
  // colour as before.
  std::fill(win.pixels.begin(), win.pixels.end(), kPoison);
  EXPECT_TRUE(view.draw(video, colours, kBlack, win.rows()).empty());
  EXPECT_EQ(std::count(win.pixels.begin(), win.pixels.end(), kPoison), 640 * 480);

  // The pattern has 55 here, so 77 is a real change. Row 240 is the first with y * 200 / 480 =
  // 100, and row 243 already gives 101.
  video[100 * 320 + 5] = 77;  // screen row 100: window rows 240..242
  const RowSpan span = view.draw(video, colours, kBlack, win.rows());
  EXPECT_EQ(span.first, 240);
  EXPECT_EQ(span.end, 243);
  for (int y = 0; y < 480; ++y)
    EXPECT_EQ(win.at(0, y) == kPoison, y < 240 || y >= 243) << y;
  // Window column 10 shows the changed screen column 5, and column 12 its unchanged neighbour 6.
  EXPECT_EQ(win.at(10, 241), colours[77]);
  EXPECT_EQ(win.at(12, 241), colours[video[100 * 320 + 6]]);
}

TEST(ScaledView, NewColoursANewTargetOrAnExposeRedrawTheWhole) {
  const Screen video = patterned();
  Window win(640, 480);
  ScaledView view;
  view.draw(video, greyColours(), kBlack, win.rows());
  const RowSpan recoloured = view.draw(video, greyColours(0x00001100u), kBlack, win.rows());
  EXPECT_EQ(recoloured.first, 0);
  EXPECT_EQ(recoloured.end, 480);
  EXPECT_EQ(win.at(0, 0), greyColours(0x00001100u)[video[0]]);

  // Same size, screen and colours, but different memory that holds none of the picture, so the
  // view must notice the new target.
  Window other(640, 480);
  EXPECT_EQ(view.draw(video, greyColours(0x00001100u), kBlack, other.rows()).end, 480);
  EXPECT_EQ(other.at(639, 479), greyColours(0x00001100u)[video[199 * 320 + 319]]);

  // Nothing the view can compare has changed this time; only invalidate tells it that the window's
  // contents are lost.
  view.invalidate();
  std::fill(other.pixels.begin(), other.pixels.end(), kPoison);
  EXPECT_EQ(view.draw(video, greyColours(0x00001100u), kBlack, other.rows()).end, 480);
  EXPECT_EQ(std::count(other.pixels.begin(), other.pixels.end(), kPoison), 0);
}

TEST(ScaledView, AWindowSmallerThanTheScreenDropsRowsWithoutWritingOutside) {
  const Screen video = patterned();
  const auto colours = greyColours();
  std::vector<uint32_t> pixels(160 * 121, kPoison);  // one spare row past the target
  ScaledView view;
  view.draw(video, colours, kBlack, {pixels.data(), 160, 120, 160});
  for (int x = 0; x < 160; ++x) EXPECT_EQ(pixels[120 * 160 + static_cast<size_t>(x)], kPoison);
  // The last window row shows screen row 119 * 200 / 120 = 198 and the last column shows 159 * 2 =
  // 318, so screen row 199 is dropped.
  EXPECT_EQ(pixels[119 * 160 + 159], colours[video[static_cast<size_t>(119 * 200 / 120) * 320 + 318]]);
}

}  // namespace
}  // namespace qm
