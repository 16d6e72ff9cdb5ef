/*
 * Encodes a 320x200 screen of register numbers as PNG and lets libpng decode it, so the writers
 * are judged by an independent reader. One writer builds the file in memory with its rows stored,
 * the other writes to disk. The first two tests compare whole pictures made from a generated
 * pattern; the last checks single pixels against colours worked out by hand.
 */
#include <png.h>

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <vector>

#include "files/png/png_writer.h"
#include "files/png/stored_png.h"
#include "support/temp_game.h"

namespace qm {
namespace {

// Pixels that tell the rows, the ends of a row and the registers apart.
struct Picture {
  Screen screen{};
  std::array<Rgb6, 256> registers{};
  Picture() {
    // One step to the right adds 7 and one row down adds 193 modulo 256 (320 * 7 + 1 = 2241), so a
    // shifted or swapped row shows. Pixel 0 is 0, pixel 320 is 193.
    for (size_t i = 0; i < screen.size(); ++i) screen[i] = static_cast<uint8_t>((i * 7 + i / 320) & 0xFF);
    for (int i = 0; i < 256; ++i)
      registers[static_cast<size_t>(i)] = {static_cast<uint8_t>(i & 63), static_cast<uint8_t>((i * 3) & 63),
                                           static_cast<uint8_t>(63 - (i & 63))};
  }
};

// The order matters: the first call fills in the size, then the format is chosen, and only then
// does PNG_IMAGE_SIZE give the right length, 320 * 200 * 3 = 192000 bytes. The checks are EXPECT
// because ASSERT cannot be used in a function that returns a value.
std::vector<uint8_t> decodeRgb(const std::vector<uint8_t>& file) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  EXPECT_TRUE(png_image_begin_read_from_memory(&image, file.data(), file.size())) << image.message;
  EXPECT_EQ(image.width, 320u);
  EXPECT_EQ(image.height, 200u);
  image.format = PNG_FORMAT_RGB;
  std::vector<uint8_t> rgb(PNG_IMAGE_SIZE(image));
  EXPECT_TRUE(png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) << image.message;
  return rgb;
}

TEST(Screenshot, StoredEncoderGivesThePictureLibpngReadsBack) {
  const Picture p;
  const std::vector<uint8_t> file = encodeStoredScreenPng(p.screen, p.registers);
  EXPECT_EQ(decodeRgb(file), screenRgb(p.screen, p.registers));
  // Every byte of the rows is stored: 200 rows of a filter byte and 960 bytes.
  EXPECT_GT(file.size(), 200u * 961u);
}

TEST(Screenshot, BothWritersGiveTheSamePixels) {
  test::TempGameDir dir;
  const Picture p;
  writeScreenPng(dir.real("s.png"), p.screen, p.registers);
  std::ifstream in(dir.real("s.png"), std::ios::binary);
  // The extra parentheses keep this from being parsed as a function declaration.
  const std::vector<uint8_t> written((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The files are compared once decoded, since two valid PNG files of one picture can differ in
  // their bytes.
  EXPECT_EQ(decodeRgb(written), decodeRgb(encodeStoredScreenPng(p.screen, p.registers)));
}

TEST(Screenshot, IsTheScreenThroughTheColourRegisters) {
  test::TempGameDir dir;
  Screen screen{};
  // The first pixel, the end of the first row and the start of the last row: a mistake in row
  // length or row order moves at least one of them.
  screen[0] = 1;
  screen[319] = 2;
  screen[320 * 199] = 3;
  std::array<Rgb6, 256> registers{};
  registers[1] = {63, 32, 1};
  registers[2] = {16, 47, 0};
  registers[3] = {1, 2, 3};
  registers[0] = {5, 5, 5};
  writeScreenPng(dir.real("s.png"), screen, registers);

  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  ASSERT_TRUE(png_image_begin_read_from_file(&image, dir.real("s.png").string().c_str())) << image.message;
  EXPECT_EQ(image.width, 320u);
  EXPECT_EQ(image.height, 200u);
  image.format = PNG_FORMAT_RGB;
  std::vector<uint8_t> rgb(PNG_IMAGE_SIZE(image));
  ASSERT_TRUE(png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) << image.message;
  // Widened to int so that a failed check prints numbers and not characters.
  auto at = [&](size_t pixel) { return std::vector<int>{rgb[pixel * 3], rgb[pixel * 3 + 1], rgb[pixel * 3 + 2]}; };
  // (c << 2) | (c >> 4): 63 -> 255, 32 -> 130, 16 -> 65, 47 -> 190, 1 -> 4.
  EXPECT_EQ(at(0), (std::vector<int>{255, 130, 4}));
  EXPECT_EQ(at(319), (std::vector<int>{65, 190, 0}));
  EXPECT_EQ(at(320 * 199), (std::vector<int>{4, 8, 12}));
  // An untouched pixel is 0 and still goes through register 0: 5 becomes 20.
  EXPECT_EQ(at(1), (std::vector<int>{20, 20, 20}));
}

}  // namespace
}  // namespace qm
