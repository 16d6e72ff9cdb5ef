/*
 * Writes BMP files into a headless game's folder, loads them with loadBmp at a screen position,
 * and looks at the two things it changes: the frame buffer of colour numbers and the base palette.
 * Some pictures come from ImageMagick, as a check by an independent writer; the others are built
 * byte by byte, so that single header fields can be bent. Files fall into three groups: drawn,
 * opened but left undrawn, and refused with a fatal error. Tests for the last two fill the buffer
 * or the palette with a marker value first, so that an unwanted change shows.
 */
#include "gfx/bmp.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/fatal_error.h"
#include "gfx/palette.h"
#include "support/image_magick.h"
#include "support/linux_only.h"
#include "support/minimal_game.h"
#include "support/temp_game.h"

namespace qm {
namespace {

// Low byte first, as BMP stores its numbers: 320 goes out as 0x40, 0x01. Bits above the sixteenth
// are dropped.
void put16(std::vector<uint8_t>& out, uint32_t v) {
  out.push_back(static_cast<uint8_t>(v & 0xFF));
  out.push_back(static_cast<uint8_t>(v >> 8));
}

// The 12-byte header variant with a 3-byte-entry colour table.
std::vector<uint8_t> makeBmp12(int width, int height, const std::vector<uint8_t>& topDown,
                               const std::vector<uint32_t>& bgr = {}) {
  // Apart from the two letters the file header stays 0, its data offset too, so a picture made
  // here draws rightly only if its pixels are looked for straight after the colour table.
  std::vector<uint8_t> out(14, 0);
  out[0] = 'B';
  out[1] = 'M';
  // The header size is a 32-bit field, written as two halves; width and height are 16 bits each in
  // this variant. One plane and 8 bits a pixel follow.
  put16(out, 12);
  put16(out, 0);
  put16(out, static_cast<uint32_t>(width));
  put16(out, static_cast<uint32_t>(height));
  put16(out, 1);
  put16(out, 8);
  for (uint32_t k = 0; k < 256; ++k) {
    // Entries the caller leaves out become greys, with k in all three bytes.
    uint32_t c = k < bgr.size() ? bgr[k] : (k | (k << 8) | (k << 16));
    out.push_back(static_cast<uint8_t>(c));
    out.push_back(static_cast<uint8_t>(c >> 8));
    out.push_back(static_cast<uint8_t>(c >> 16));
  }
  // BMP keeps the bottom row first, so the rows are turned over here. No padding is added, so
  // width has to be a multiple of 4.
  for (int row = height - 1; row >= 0; --row)
    for (int col = 0; col < width; ++col) out.push_back(topDown[static_cast<size_t>(row * width + col)]);
  return out;
}

// Values stay within 0 to 250, which leaves 251 to 255 free as markers for pixels that were not
// drawn.
std::vector<uint8_t> numbered(int width, int height) {
  std::vector<uint8_t> p(static_cast<size_t>(width * height));
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) p[static_cast<size_t>(y * width + x)] = static_cast<uint8_t>((x + 3 * y) % 251);
  return p;
}

class BmpTest : public ::testing::Test {
 protected:
  test::HeadlessGame game;
  // Refers into game, so it has to be declared after it: members are set up in the order of their
  // declaration.
  Game& g = game.g();

  void write(const std::vector<uint8_t>& bytes, const char* name = "tiles\\pic.bmp") { game.dir.write(name, bytes); }
  uint8_t at(int x, int y) const { return g.frameBuffer[static_cast<size_t>(x + 320 * y)]; }

  // Also requires the message to name the picture. If nothing is thrown, the failure is recorded
  // and an error is returned just to have a value; its kind, FileAccess, is one that no caller
  // here expects.
  FatalError loadError(const std::vector<uint8_t>& bytes) {
    write(bytes);
    try {
      loadBmp(g, "tiles\\pic.bmp", 0, 0);
    } catch (const FatalError& e) {
      EXPECT_NE(std::string(e.what()).find("tiles\\pic.bmp"), std::string::npos) << e.what();
      return e;
    }
    ADD_FAILURE() << "no fatal error";
    return FatalError(ErrorKind::FileAccess, "");
  }
};

// A 40x10 picture of 40 colours: enough that ImageMagick writes 8 bits a pixel.
std::vector<test::Rgb8> fortyColours() {
  std::vector<test::Rgb8> p;
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 40; ++x) {
      // c runs from 0 to 39, so red reaches at most 234 and green at least 21. Red alone already
      // tells the 40 colours apart.
      int c = (x + 4 * y) % 40;
      p.push_back({static_cast<uint8_t>(c * 6), static_cast<uint8_t>(255 - c * 6), static_cast<uint8_t>((c * 37) % 256)});
    }
  return p;
}

TEST_F(BmpTest, PicturesWrittenByImageMagickShowTheirColoursInBothHeaderVariants) {
  QM_LINUX_ONLY("ImageMagick, run through the shell");
  const auto source = fortyColours();
  for (const char* format : {"BMP3", "BMP2"}) {
    SCOPED_TRACE(format);
    std::vector<uint8_t> bytes = test::convertPicture(game.dir.path(), 40, 10, source, test::kPaletteBmpOptions, format);
    ASSERT_FALSE(bytes.empty());
    // Byte 14 is the low byte of the header size, 40 or 12. This makes sure the tool really wrote
    // the variant under test.
    ASSERT_EQ(bytes[14], std::string(format) == "BMP3" ? 40 : 12);
    write(bytes);
    // The second format must not pass on pixels left behind by the first.
    g.frameBuffer.fill(0);
    loadBmp(g, "tiles\\pic.bmp", 7, 3);
    for (int y = 0; y < 10; ++y)
      for (int x = 0; x < 40; ++x) {
        const test::Rgb8& want = source[static_cast<size_t>(y * 40 + x)];
        // Colours are compared and not colour numbers, because the tool is free to order its
        // colour table as it likes. Dividing by 4 takes 8-bit parts to the 6 bits of the palette.
        ASSERT_EQ(g.basePalette[at(7 + x, 3 + y)], joinColour(want.r / 4, want.g / 4, want.b / 4)) << x << "," << y;
      }
    // The picture covers columns 7 to 46 and rows 3 to 12; these four points lie just outside its
    // left, right, upper and lower edges.
    EXPECT_EQ(at(6, 3), 0);
    EXPECT_EQ(at(47, 3), 0);
    EXPECT_EQ(at(7, 2), 0);
    EXPECT_EQ(at(7, 13), 0);
  }
}

TEST_F(BmpTest, ImageMagickRowPaddingForOddWidthsIsSkipped) {
  QM_LINUX_ONLY("ImageMagick, run through the shell");
  std::vector<test::Rgb8> source;
  for (const test::Rgb8& p : fortyColours()) source.push_back(p);
  std::vector<test::Rgb8> narrow;  // 38 wide: each stored row carries 2 padding bytes
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 38; ++x) narrow.push_back(source[static_cast<size_t>(y * 40 + x)]);
  // Stored rows are 40 bytes for 38 pixels. If the padding were read as pixels, the picture would
  // slip by 2 more with each row.
  write(test::convertPicture(game.dir.path(), 38, 10, narrow, test::kPaletteBmpOptions, "BMP3"));
  loadBmp(g, "tiles\\pic.bmp", 0, 0);
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 38; ++x) {
      const test::Rgb8& want = narrow[static_cast<size_t>(y * 38 + x)];
      ASSERT_EQ(g.basePalette[at(x, y)], joinColour(want.r / 4, want.g / 4, want.b / 4)) << x << "," << y;
    }
}

TEST_F(BmpTest, ImageMagickCompressedPictureIsRefusedByName) {
  QM_LINUX_ONLY("ImageMagick, run through the shell");
  std::vector<uint8_t> bytes = test::convertPicture(game.dir.path(), 40, 10, fortyColours(), "-type Palette -colors 256", "BMP3");
  ASSERT_GT(bytes.size(), 34u);
  // Byte 30 starts the compression field. Without this check the test could pass over a file that
  // is not compressed at all.
  ASSERT_EQ(bytes[30], 1);  // RLE8
  FatalError e = loadError(bytes);
  EXPECT_EQ(e.kind(), ErrorKind::IllegalFunctionCall);
  EXPECT_NE(std::string(e.what()).find("compressed"), std::string::npos);
}

TEST_F(BmpTest, ImageMagickDefaultFormatWithItsLongerHeaderIsRefused) {
  QM_LINUX_ONLY("ImageMagick, run through the shell");
  std::vector<uint8_t> bytes = test::convertPicture(game.dir.path(), 40, 10, fortyColours(), test::kPaletteBmpOptions, "BMP");
  ASSERT_GT(bytes.size(), 18u);
  // A header of 124 bytes, where the loader takes 40 and 12. The kind is the same as for a
  // compressed file.
  ASSERT_EQ(bytes[14], 124);
  EXPECT_EQ(loadError(bytes).kind(), ErrorKind::IllegalFunctionCall);
}

TEST_F(BmpTest, ImageMagickFourBitPictureOpensAndIsNotDrawn) {
  QM_LINUX_ONLY("ImageMagick, run through the shell");
  std::vector<test::Rgb8> sixColours(40 * 10);
  for (size_t i = 0; i < sixColours.size(); ++i) sixColours[i] = {static_cast<uint8_t>(40 * (i % 6)), 0, 0};
  std::vector<uint8_t> bytes = test::convertPicture(game.dir.path(), 40, 10, sixColours, test::kPaletteBmpOptions, "BMP3");
  ASSERT_EQ(bytes[28], 4);  // ImageMagick picks 4 bits for few colours
  write(bytes);
  // Neither marker may change: a picture of another depth leaves the palette alone as well as the
  // screen.
  g.frameBuffer.fill(9);
  g.basePalette.fill(77);
  loadBmp(g, "tiles\\pic.bmp", 0, 0);
  EXPECT_EQ(at(0, 0), 9);
  EXPECT_EQ(g.basePalette[0], 77);
}

TEST_F(BmpTest, TwelveByteHeaderReadsThreeByteColoursAndDataAt794) {
  std::vector<uint32_t> colours(256, 0);
  colours[1] = 0x07'08'FF;  // blue 7, green 8, red 255 as B, G, R bytes
  colours[1] = 7 | (8 << 8) | (255u << 16);
  colours[2] = 0xFFFFFF;
  std::vector<uint8_t> pixels(8 * 2, 1);
  pixels[0] = 2;
  std::vector<uint8_t> bytes = makeBmp12(8, 2, pixels, colours);
  // 14 bytes of file header, 12 of information header and 256 * 3 of colours make 794; the 8x2
  // pixels add 16.
  ASSERT_EQ(bytes.size(), 794u + 16u);
  write(bytes);
  loadBmp(g, "tiles\\pic.bmp", 0, 0);
  // Red 255, green 8 and blue 7 lose their two low bits and become 63, 2 and 1: 63 + 2 * 256 + 1 *
  // 65536 = 66111.
  EXPECT_EQ(g.basePalette[1], 66111);
  EXPECT_EQ(g.basePalette[2], 4144959);
  // The one different pixel is in the top left corner, so rows drawn upside down would put it at
  // the start of row 1.
  EXPECT_EQ(at(0, 0), 2);
  EXPECT_EQ(at(1, 0), 1);
  EXPECT_EQ(at(7, 1), 1);
}

TEST_F(BmpTest, ColourConversionDropsTheTwoLowBits) {
  std::vector<uint32_t> colours(256, 0);
  colours[0] = 255 | (255 << 8) | (255u << 16);  // stored blue, green, red
  colours[3] = 7 | (8 << 8) | (255u << 16);
  colours[4] = 3 | (4 << 8) | (5u << 16);
  write(test::makeBmp8(4, 1, {0, 0, 0, 0}, colours));
  loadBmp(g, "tiles\\pic.bmp", 0, 0);
  EXPECT_EQ(g.basePalette[0], 4144959);
  EXPECT_EQ(g.basePalette[3], 66111);
  // Stored as blue 3, green 4, red 5, which become 0, 1, 1. Blue vanishes, as any part below 4
  // does.
  EXPECT_EQ(g.basePalette[4], joinColour(1, 1, 0));
}

TEST_F(BmpTest, FullScreenPictureEndsWithPixelAtTheRightOfRowZero) {
  std::vector<uint8_t> pixels = numbered(320, 200);
  pixels[319] = 250;
  std::vector<uint8_t> bytes = test::makeBmp8(320, 200, pixels);
  // The top row is stored last and 320 needs no padding, so the right end of row zero is the last
  // byte of the file. A loader that stops one byte early misses it.
  ASSERT_EQ(bytes.back(), 250);
  write(bytes);
  // No pixel of the picture is 255, so the comparison also shows that the whole screen was drawn
  // over.
  g.frameBuffer.fill(255);
  loadBmp(g, "tiles\\pic.bmp", 0, 0);
  EXPECT_TRUE(std::equal(pixels.begin(), pixels.end(), g.frameBuffer.begin()));
}

TEST_F(BmpTest, TallPictureShowsUpperHalfAtZeroAndLowerHalfAtMinus200) {
  std::vector<uint8_t> pixels(320 * 400);
  // The factor 7 makes the halves differ: row 0 starts with 0, row 200 with 1400 modulo 256 = 120.
  for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<uint8_t>((i / 320) * 7 + i % 320);
  write(test::makeBmp8(320, 400, pixels));
  loadBmp(g, "tiles\\pic.bmp", 0, 0);
  EXPECT_TRUE(std::equal(g.frameBuffer.begin(), g.frameBuffer.end(), pixels.begin()));
  // At y = -200 picture row 200 lands on screen row 0, and that row starts at 200 * 320 = 64000.
  // Rows above the screen are skipped without being an error.
  loadBmp(g, "tiles\\pic.bmp", 0, -200);
  EXPECT_TRUE(std::equal(g.frameBuffer.begin(), g.frameBuffer.end(), pixels.begin() + 64000));
}

TEST_F(BmpTest, SmallPictureNearTheCornerIsClipped) {
  std::vector<uint8_t> pixels(16 * 8);
  // Values run from 1 to 128, so a drawn pixel is not 0 and can be counted below.
  for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<uint8_t>(1 + i);
  write(test::makeBmp8(16, 8, pixels));
  loadBmp(g, "tiles\\pic.bmp", 300, 196);
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 16; ++c) EXPECT_EQ(at(300 + c, 196 + r), pixels[static_cast<size_t>(r * 16 + c)]);
  EXPECT_EQ(at(316, 196), 0);
  EXPECT_EQ(at(299, 199), 0);
  int drawn = 0;
  for (uint8_t b : g.frameBuffer) drawn += b != 0;
  // Rows 196 to 199 are all that fit, 4 of 8, with 16 pixels each. The count also catches pixels
  // that wrapped round to another part of the screen.
  EXPECT_EQ(drawn, 64);
}

TEST_F(BmpTest, OtherBitDepthsAreOpenedAndLeftUndrawn) {
  std::vector<uint8_t> bytes = test::makeBmp8(4, 1, {1, 2, 3, 4});
  // Only the depth field is changed; the rest still describes an 8-bit picture.
  bytes[28] = 24;
  write(bytes);
  g.frameBuffer.fill(9);
  g.basePalette.fill(5);
  loadBmp(g, "tiles\\pic.bmp", 0, 0);
  EXPECT_EQ(at(0, 0), 9);
  EXPECT_EQ(g.basePalette[1], 5);
}

TEST_F(BmpTest, HeightOfZeroOrBelowDrawsNothingButTakesTheColours) {
  for (int32_t height : {0, -2}) {
    std::vector<uint8_t> bytes = test::makeBmp8(4, 2, {1, 2, 3, 4, 5, 6, 7, 8});
    // The height is a 32-bit field at byte 22, low byte first: -2 is stored as FE FF FF FF. A
    // negative height is not taken as a picture stored top down.
    for (size_t i = 0; i < 4; ++i) bytes[22 + i] = static_cast<uint8_t>(static_cast<uint32_t>(height) >> (8 * i));
    write(bytes);
    g.frameBuffer.fill(9);
    g.basePalette.fill(0);
    loadBmp(g, "tiles\\pic.bmp", 0, 0);
    EXPECT_EQ(at(0, 0), 9);
    // The last colour is white, 63 in all three parts, so the table was read to its end although
    // nothing was drawn.
    EXPECT_EQ(g.basePalette[255], 4144959);
  }
}

TEST_F(BmpTest, BadFilesEndTheProgramNamingFileAndProblem) {
  const std::vector<uint8_t> good = test::makeBmp8(8, 4, numbered(8, 4));
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
    ErrorKind kind;
  };
  std::vector<uint8_t> header20 = good;
  header20[14] = 20;
  std::vector<uint8_t> huge = good;
  huge[19] = 0x40;  // width 0x40000008
  std::vector<uint8_t> shortTable(good.begin(), good.begin() + 600);
  // One byte short is enough to be refused; the row is not filled up with anything.
  std::vector<uint8_t> shortRow(good.begin(), good.end() - 1);
  std::vector<uint8_t> shortColours = good;
  // A 40-byte header can announce a shorter colour table here. Such a table is refused, not filled
  // up to 256 colours.
  shortColours[46] = 16;  // colours used: 16
  shortColours[47] = 0;
  std::vector<Case> cases = {
      {"empty", {}, ErrorKind::InputPastEnd},
      {"file header only", std::vector<uint8_t>(good.begin(), good.begin() + 14), ErrorKind::InputPastEnd},
      {"header size 20", header20, ErrorKind::IllegalFunctionCall},
      {"ends inside the information header", std::vector<uint8_t>(good.begin(), good.begin() + 40), ErrorKind::InputPastEnd},
      {"ends inside the colour table", shortTable, ErrorKind::InputPastEnd},
      {"ends inside the last row", shortRow, ErrorKind::InputPastEnd},
      {"width needing more than the file", huge, ErrorKind::InputPastEnd},
      {"colour table of 16 entries", shortColours, ErrorKind::IllegalFunctionCall},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    g.basePalette.fill(3);
    EXPECT_EQ(loadError(c.bytes).kind(), c.kind);
    // Still the marker: the file is found to be bad before its colours are taken over, even when
    // only the last row is short.
    EXPECT_EQ(g.basePalette[200], 3);
  }
}

TEST_F(BmpTest, MissingPictureIsFileNotFound) {
  try {
    loadBmp(g, "tiles\\none.bmp", 0, 0);
    FAIL();
  } catch (const FatalError& e) {
    EXPECT_EQ(e.kind(), ErrorKind::FileNotFound);
  }
}

}  // namespace
}  // namespace qm
