/*
 * Checks the pixel routines that work on a whole 320 x 200 screen or on image blocks. Blocks built
 * by hand or taken with getImage go through putImage, whose result is compared with a literal
 * oracle or with known pixels. Colours and transparency keys may be wider than a byte, and the
 * tests fix that only the low byte counts.
 */
#include "gfx/frame_library.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "oracles/literal_put_image.h"

namespace qm {
namespace {

// A block starts with the width in bits and then the height, both low byte first, followed by one
// byte a pixel. Width 40 gives 320 bits, stored as 64, 1.
std::vector<uint8_t> makeBlock(int w, int h, std::mt19937& rng, int colours) {
  std::vector<uint8_t> block(4 + static_cast<size_t>(w * h));
  block[0] = static_cast<uint8_t>((w * 8) & 0xFF);
  block[1] = static_cast<uint8_t>((w * 8) >> 8);
  block[2] = static_cast<uint8_t>(h & 0xFF);
  block[3] = static_cast<uint8_t>(h >> 8);
  for (size_t i = 4; i < block.size(); ++i) block[i] = static_cast<uint8_t>(rng() % static_cast<unsigned>(colours));
  return block;
}

TEST(FrameLibrary, PutImageMatchesLiteralOracleOnRandomImages) {
  std::mt19937 rng(1234);
  for (int trial = 0; trial < 3000; ++trial) {
    int w = 1 + static_cast<int>(rng() % 40), h = 1 + static_cast<int>(rng() % 40);
    // Odd trials use only colours 0 to 3, so a key whose low byte is in that range leaves out many
    // pixels; even trials use all 256.
    auto block = makeBlock(w, h, rng, trial % 2 ? 4 : 256);
    // From -60 to 359: images at most 40 wide are also placed wholly off either side.
    auto x = static_cast<int16_t>(static_cast<int>(rng() % 420) - 60);
    auto y = static_cast<int16_t>(static_cast<int>(rng() % 300) - 60);
    auto key = static_cast<int16_t>(static_cast<int>(rng() % 600) - 300);
    Screen fast{}, literal{};
    for (size_t i = 0; i < fast.size(); ++i) fast[i] = literal[i] = static_cast<uint8_t>(i * 7);
    putImage(fast, block, x, y, key);
    oracle::putImageLiteral(literal, block, x, y, key);
    ASSERT_EQ(fast, literal) << "w=" << w << " h=" << h << " x=" << x << " y=" << y << " key=" << key;
  }
}

TEST(FrameLibrary, PutImageClipsAtEdges) {
  std::mt19937 rng(1);
  std::vector<uint8_t> block = makeBlock(16, 16, rng, 1);  // all colour 0
  for (size_t i = 4; i < block.size(); ++i) block[i] = 9;
  Screen s{};
  putImage(s, block, -8, 0, 0);
  EXPECT_EQ(s[0], 9);
  EXPECT_EQ(s[7], 9);
  EXPECT_EQ(s[8], 0);  // only columns 8..15 land, on screen columns 0..7
  Screen t{};
  putImage(t, block, 0, 195, 0);
  EXPECT_EQ(t[195 * 320], 9);
  EXPECT_EQ(t[199 * 320], 9);  // top five rows only: 195..199
}

TEST(FrameLibrary, KeyUsesLowByte) {
  std::vector<uint8_t> block = {8, 0, 1, 0, 44};
  Screen s{};
  s[0] = 1;
  putImage(s, block, 0, 0, 300);  // 300 & 0xFF = 44: transparent
  EXPECT_EQ(s[0], 1);
  std::vector<uint8_t> white = {8, 0, 1, 0, 255};
  putImage(s, white, 0, 0, -1);  // -1 keys out 255
  EXPECT_EQ(s[0], 1);
}

TEST(FrameLibrary, PutImageNeverReadsPastAShortBlock) {
  // The header alone must not decide how far to read: pixel 3 is in the claimed width but past the
  // end of the data, so the screen keeps its 0 there.
  std::vector<uint8_t> block = {128, 0, 16, 0, 5, 5, 5};  // claims 16x16, holds 3 pixels
  Screen s{};
  putImage(s, block, 0, 0, 0);
  EXPECT_EQ(s[2], 5);
  EXPECT_EQ(s[3], 0);
}

TEST(FrameLibrary, SetPixelBoundsAndLowByte) {
  // Each coordinate needs its own check: (320, 0) would otherwise give index 320, the first pixel
  // of row 1, and (-1, 5) would give 1599, the end of row 4.
  Screen s{};
  for (auto [x, y] : {std::pair{320, 0}, {0, 200}, {-1, 5}, {5, -1}})
    setPixel(s, static_cast<int16_t>(x), static_cast<int16_t>(y), 7);
  EXPECT_EQ(s, Screen{});
  setPixel(s, 319, 199, 261);
  EXPECT_EQ(s[63999], 5);
}

TEST(FrameLibrary, ClearCopyAndRead) {
  Screen a{}, b{};
  clearFrame(a, 258);
  EXPECT_EQ(a[0], 2);
  EXPECT_EQ(a[63999], 2);
  a[54368] = 77;
  EXPECT_EQ(readPixel(a, 288, 169), 77);
  copyFrame(a, b);
  EXPECT_EQ(a, b);
}

TEST(FrameLibrary, GetImageHeaderAndSizes) {
  Screen s{};
  for (size_t i = 0; i < s.size(); ++i) s[i] = static_cast<uint8_t>(i % 251);
  // Both corners are included, so 0 to 15 is 16 pixels a side: 4 header bytes + 16 * 16 = 260. The
  // portrait below needs 4 + 96 * 64 = 6148.
  std::vector<uint8_t> tile(260);
  getImage(s, tile, 0, 0, 15, 15);
  EXPECT_EQ(tile[0] | (tile[1] << 8), 128);
  EXPECT_EQ(tile[2] | (tile[3] << 8), 16);
  EXPECT_EQ(tile[4 + 16], s[320]);  // row 1 starts after 16 bytes
  std::vector<uint8_t> portrait(6148);
  getImage(s, portrait, 0, 0, 95, 63);
  EXPECT_EQ(portrait[0] | (portrait[1] << 8), 768);
  EXPECT_EQ(portrait[2] | (portrait[3] << 8), 64);
  EXPECT_EQ(portrait[6147], s[95 + 320 * 63]);
  // A round trip through put gives the same pixels back.
  Screen t{};
  putImage(t, portrait, 0, 0, -1);  // 255 never occurs in s
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 96; ++x) ASSERT_EQ(t[static_cast<size_t>(x + 320 * y)], s[static_cast<size_t>(x + 320 * y)]);
}

}  // namespace
}  // namespace qm
