/*
 * Encodes small pictures with encodeBmp8 and checks the bytes three ways: by fixed offsets, by
 * loading them through the engine's loadBmp into a headless game's frame buffer, and by
 * ImageMagick's identify on a file in a temporary folder. Sizes it cannot encode have to throw
 * before any bytes come back.
 */
#include "bmp8_writer.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "gfx/bmp.h"
#include "support/linux_only.h"
#include "support/run_tool.h"
#include "support/temp_game.h"

namespace qm {
namespace {

// Rows of a width that is no multiple of 4 carry padding; the engine's own
// reader must see every pixel where the writer put it.
TEST(Bmp8Writer, OddWidthsArePaddedAndReadBackByTheEngine) {
  for (int width : {1, 5, 7, 8}) {
    const int height = 3;
    std::vector<uint8_t> pixels(size_t(width * height));
    for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = uint8_t(10 + i);
    ColourTable colours{};
    colours[12] = Rgb{200, 100, 40};
    const std::vector<uint8_t> bytes = encodeBmp8(width, height, pixels, colours);
    const size_t stride = size_t((width + 3) / 4 * 4);
    // Width 5 has a stride of 8, so three rows make 1078 + 24 = 1102 bytes.
    ASSERT_EQ(bytes.size(), 1078 + stride * height) << width;
    // The colour table fills the 1024 bytes before the pixels at 1078, so entry 12 starts at 54 +
    // 48 = 102.
    EXPECT_EQ(bytes[1078 + 4 * 12 - 1024 + 0], 40);  // blue, green, red
    EXPECT_EQ(bytes[1078 + 4 * 12 - 1024 + 2], 200);

    test::HeadlessGame game;
    game.dir.write("tiles\\pic.bmp", bytes);
    loadBmp(game.g(), "tiles\\pic.bmp", 0, 0);
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x)
        EXPECT_EQ(game.g().frameBuffer[size_t(x + 320 * y)], pixels[size_t(x + width * y)]) << width << " " << x << "," << y;
  }
}

TEST(Bmp8Writer, ImageMagickReadsWhatItWrites) {
  QM_LINUX_ONLY("ImageMagick, run through the shell");
  ColourTable colours{};
  colours[3] = Rgb{255, 0, 0};
  test::TempGameDir dir;
  dir.write("pic.bmp", encodeBmp8(6, 2, std::vector<uint8_t>(12, 3), colours));
  const test::ToolRun run = test::runTool("identify", {"-format", "%w %h %[fx:int(255*p{5,1}.r)],%[fx:int(255*p{5,1}.g)],%[fx:int(255*p{5,1}.b)]", dir.real("pic.bmp").string()});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.out.substr(0, 4), "6 2 ");
  EXPECT_NE(run.out.find("255,0,0"), std::string::npos) << run.out;
}

TEST(Bmp8Writer, RefusesAPixelCountThatDoesNotFit) {
  // A 4 x 2 picture needs 8 indices and gets 7.
  EXPECT_THROW(encodeBmp8(4, 2, std::vector<uint8_t>(7), ColourTable{}), std::runtime_error);
  EXPECT_THROW(encodeBmp8(0, 2, {}, ColourTable{}), std::runtime_error);
}

}  // namespace
}  // namespace qm
