// Pictures wider or taller than the screen, through every caller of the BMP
// loader: each shows what the documented byte-by-byte drawing gives, the
// rows and columns beyond the screen's edges dropped.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "app/title_screen.h"
#include "files/png/png_writer.h"
#include "gfx/bmp.h"
#include "gfx/font.h"
#include "input/keyboard.h"
#include "oracles/literal_bmp.h"
#include "platform/platform.h"
#include "screens/picture_screen.h"
#include "support/child_process.h"
#include "support/image_magick.h"
#include "support/linux_only.h"
#include "support/minimal_game.h"
#include "support/rgba_png_reader.h"
#include "support/temp_game.h"
#include "world/sheet_conversion.h"

namespace qm {
namespace {

// Every pixel tells its column and row apart from its neighbours'.
std::vector<uint8_t> patterned(int width, int height) {
  // The last term tells apart columns 256 apart, whose x * 7 is the same in a byte: in row 0,
  // column 0 gives 0 and column 256 gives 1.
  std::vector<uint8_t> p(static_cast<size_t>(width) * static_cast<size_t>(height));
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) p[static_cast<size_t>(y * width + x)] = static_cast<uint8_t>(x * 7 + y * 13 + x / 256);
  return p;
}

// The same, as ImageMagick writes it: up to 256 colours in 8 bits a pixel.
std::vector<uint8_t> patternedByImageMagick(const test::TempGameDir& dir, int width, int height) {
  std::vector<test::Rgb8> p;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      // Blocks of 3 x 5 pixels in at most 200 colours, few enough for an 8-bit palette to hold
      // each one exactly.
      const int c = (x / 3 + 9 * (y / 5)) % 200;
      p.push_back({static_cast<uint8_t>(c), static_cast<uint8_t>(255 - c), static_cast<uint8_t>((c * 37) % 256)});
    }
  return test::convertPicture(dir.path(), width, height, p, test::kPaletteBmpOptions, "BMP3");
}

// A frame the caller drew from the picture at (0, y); rows above firstRow
// hold the caller's own drawing, and only `bytes` bytes of it are kept.
struct Drawn {
  Screen frame;
  int16_t y = 0;
  int firstRow = 0;
  // An end index into the frame, not a count from firstRow: the comparison runs from firstRow *
  // 320 up to this.
  size_t bytes = kScreenBytes;
};

// Takes the pixels after the first 7 bytes of the file. A short file leaves the rest of the screen
// 0, and a longer one is cut at the screen's size.
Screen screenOfImageSave(const std::vector<uint8_t>& file) {
  Screen s{};
  if (file.size() > 7) std::copy_n(file.begin() + 7, std::min(file.size() - 7, s.size()), s.begin());
  return s;
}

// One picture and the caller that draws it. draw gets a game whose folder already holds the
// picture and returns each frame to compare, more than one when the caller makes several from the
// same picture.
struct Case {
  const char* what;
  const char* file;
  int width, height;
  bool byImageMagick;
  std::function<std::vector<Drawn>(test::HeadlessGame&)> draw;
};

std::vector<Drawn> title(test::HeadlessGame& game) {
  showTitleScreen(game.g());
  // The picture starts at row 39, so only its first 161 rows fit, and the comparison skips the 39
  // rows above it.
  return {{game.platform->videoMemory(), 39, 39}};
}

std::vector<Case> cases() {
  return {
      {"a title 336 wide", "tiles\\title.bmp", 336, 200, true, title},
      {"a title 320 x 640", "tiles\\title.bmp", 320, 640, false, title},
      {"a font picture 480 wide", "font\\type02.bmp", 480, 64, false,
       [](test::HeadlessGame& game) {
         // loadFont leaves the screen cleared, so the picture has to be read from the frame
         // buffer.
         loadFont(game.g());
         return std::vector<Drawn>{{game.g().frameBuffer}};
       }},
      {"a displayimage picture 1024 x 600", "tiles\\wide.bmp", 1024, 600, false,
       [](test::HeadlessGame& game) {
         buildKeyboardHandler(game.g());
         installKeyboardHandler(game.g());
         // The key must be queued before the call: once displayImage runs, nothing here can supply
         // one until it returns.
         game.platform->queueKeys({{30.0, 0x1E}});
         displayImage(game.g(), "wide");
         return std::vector<Drawn>{{game.platform->videoMemory()}};
       }},
      {"sheets 352 x 480 to convert", "tiles\\tiles.bmp", 352, 480, false,
       [](test::HeadlessGame& game) {
         convertSheets(game.g());
         // The two files hold successive screens of one picture: the first its rows 0 to 199, the
         // second, drawn 200 rows higher, its rows 200 to 399. The limit of 63999 leaves the last
         // pixel of each out of the comparison.
         return std::vector<Drawn>{{screenOfImageSave(game.dir.read("tiles\\tiles1.bsp")), 0, 0, 63999},
                                   {screenOfImageSave(game.dir.read("tiles\\tiles2.bsp")), -200, 0, 63999}};
       }},
  };
}

TEST(LargePictures, AreDrawnClippedAtTheScreensEdgesByEveryCaller) {
  QM_LINUX_ONLY("ImageMagick, run through the shell");
  for (const Case& c : cases()) {
    SCOPED_TRACE(c.what);
    test::HeadlessGame game;
    test::writeMinimalGame(game.dir);
    RunLimits limits;
    limits.untilMs = 2000;  // a wait that never ends fails the test instead of hanging it
    game.platform->setLimits(limits);
    const std::vector<uint8_t> picture = c.byImageMagick ? patternedByImageMagick(game.dir, c.width, c.height)
                                                         : test::makeBmp8(c.width, c.height, patterned(c.width, c.height));
    ASSERT_FALSE(picture.empty());
    // Byte 28 of a BMP header is the low byte of the bits per pixel. This makes sure that the
    // converter has really written 8 bits.
    ASSERT_EQ(picture[28], 8);
    game.dir.write(c.file, picture);

    std::vector<Drawn> drawn;
    try {
      drawn = c.draw(game);
    } catch (const std::exception& e) {
      // Reported without leaving the test: drawn stays empty, the comparison below is skipped and
      // the next case still runs.
      ADD_FAILURE() << e.what();
    }
    for (const Drawn& d : drawn) {
      // Starts all 0, so the compared pixels that the picture does not cover must be 0 in the
      // frame too.
      Screen want{};
      oracle::drawBmpLiteral(want, picture, 0, d.y);
      const size_t from = static_cast<size_t>(d.firstRow) * kScreenWidth;
      for (size_t i = from; i < d.bytes; ++i)
        ASSERT_EQ(d.frame[i], want[i]) << "drawn at y " << d.y << ": pixel " << i % 320 << ", " << i / 320;
    }
  }
}

TEST(LargePictures, AtAnyOffsetMatchTheDocumentedDrawing) {
  test::HeadlessGame game;
  std::mt19937 random(7);
  auto pick = [&random](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
  for (int n = 0; n < 60; ++n) {
    // BMP rows are padded to 4 bytes, so at one byte a pixel a width that is a multiple of 4 needs
    // no padding.
    const int width = 4 * pick(1, 160), height = pick(1, 500);
    // The ranges go 20 pixels beyond the picture's own size on the left and top, and past 320 and
    // 200 on the other sides, so some pictures miss the screen entirely.
    const auto x = static_cast<int16_t>(pick(-width - 20, 340)), y = static_cast<int16_t>(pick(-height - 20, 220));
    SCOPED_TRACE(std::to_string(width) + " x " + std::to_string(height) + " at " + std::to_string(x) + ", " +
                 std::to_string(y));
    const std::vector<uint8_t> picture = test::makeBmp8(width, height, patterned(width, height));
    game.dir.write("tiles\\pic.bmp", picture);
    game.g().frameBuffer.fill(static_cast<uint8_t>(n));
    // Copied after the fill and before loadBmp draws, so both drawings start from the same
    // background and pixels outside the picture must keep it.
    Screen want = game.g().frameBuffer;
    oracle::drawBmpLiteral(want, picture, x, y);
    loadBmp(game.g(), "tiles\\pic.bmp", x, y);
    ASSERT_EQ(game.g().frameBuffer, want);
  }
}

// The issue's own case, through the built program: the game starts, and the
// title shows the picture's first 320 columns in its colours.
TEST(LargePictures, TheProgramShowsATitleWiderThanTheScreen) {
  QM_LINUX_ONLY("ImageMagick, run through the shell");
  // The screenshot goes to a folder of its own, apart from the game's files.
  test::TempGameDir game, work;
  test::writeMinimalGame(game);
  const std::vector<uint8_t> picture = patternedByImageMagick(game, 336, 200);
  ASSERT_FALSE(picture.empty());
  game.write("tiles\\title.bmp", picture);
  const std::string shot = work.real("title.png").string();
  const test::ProgramResult r = test::runProgramToEnd(
      {"--game-dir", game.path().string(), "--headless", "--frames", "1", "--screenshot", shot});
  ASSERT_EQ(r.exitCode, 0) << r.output;

  Screen want{};
  oracle::drawBmpLiteral(want, picture, 0, 39);
  int width = 0, height = 0;
  std::vector<uint8_t> rgba;
  ASSERT_TRUE(test::readRgba(shot, width, height, rgba));
  ASSERT_EQ(width * height, kScreenBytes);
  for (size_t i = 39 * 320; i < want.size(); ++i) {
    // The palette follows the 14-byte file header and the 40-byte info header, 4 bytes an entry.
    // Colour 10 starts at 54 + 40 = 94, with its red at 96.
    const size_t entry = 54 + 4 * size_t{want[i]};  // blue, green, red
    // The screenshot has red first and the palette blue first, hence 2 - k. Dividing by 4 brings 8
    // bits down to the 6 of a colour register, 255 to 63, which expandComponent then widens again.
    for (size_t k = 0; k < 3; ++k)
      ASSERT_EQ(rgba[4 * i + k], expandComponent(picture[entry + 2 - k] / 4)) << "pixel " << i % 320 << ", " << i / 320;
  }
}

}  // namespace
}  // namespace qm
