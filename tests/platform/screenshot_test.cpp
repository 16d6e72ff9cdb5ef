/*
 * Writes a screen to a PNG file and reads it back through libpng, to check the size and that each
 * pixel has the colour of its register, widened from six bits to eight.
 */
#include <png.h>

#include <gtest/gtest.h>

#include <vector>

#include "platform/png_writer.h"
#include "support/temp_game.h"

namespace qm {
namespace {

TEST(Screenshot, IsTheScreenThroughTheColourRegisters) {
  test::TempGameDir dir;
  Screen screen{};
  // Three different corners are marked, so a flipped or transposed picture fails.
  screen[0] = 1;
  screen[319] = 2;
  screen[320 * 199] = 3;
  std::array<Rgb6, 256> registers{};
  registers[1] = {63, 32, 1};
  registers[2] = {16, 47, 0};
  registers[3] = {1, 2, 3};
  // Register 0 is not black, so the unmarked pixels must go through the registers too: 5 becomes
  // 20.
  registers[0] = {5, 5, 5};
  writeScreenPng(dir.real("s.png"), screen, registers);

  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  ASSERT_TRUE(png_image_begin_read_from_file(&image, dir.real("s.png").c_str())) << image.message;
  EXPECT_EQ(image.width, 320u);
  EXPECT_EQ(image.height, 200u);
  image.format = PNG_FORMAT_RGB;
  std::vector<uint8_t> rgb(PNG_IMAGE_SIZE(image));
  ASSERT_TRUE(png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) << image.message;
  auto at = [&](size_t pixel) { return std::vector<int>{rgb[pixel * 3], rgb[pixel * 3 + 1], rgb[pixel * 3 + 2]}; };
  // (c << 2) | (c >> 4): 63 -> 255, 32 -> 130, 16 -> 65, 47 -> 190, 1 -> 4.
  EXPECT_EQ(at(0), (std::vector<int>{255, 130, 4}));
  EXPECT_EQ(at(319), (std::vector<int>{65, 190, 0}));
  EXPECT_EQ(at(320 * 199), (std::vector<int>{4, 8, 12}));
  EXPECT_EQ(at(1), (std::vector<int>{20, 20, 20}));
}

}  // namespace
}  // namespace qm
