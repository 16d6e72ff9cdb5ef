/*
 * Checks the reader and writer of image save files, which are a marker byte, then segment, offset
 * and length as 16-bit values with the low byte first, then the data. Files go through a temporary
 * game directory, and the results are compared byte for byte.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/fatal_error.h"
#include "support/minimal_game.h"
#include "support/temp_game.h"
#include "world/sheets.h"

namespace qm {
namespace {

class ImageSaveTest : public ::testing::Test {
 protected:
  test::HeadlessGame game;
  Game& g = game.g();

  // Returns the kind of fatal error that reading these bytes raises. The 0xEE filling shows
  // whether the destination was touched, so destSize must be at least 1.
  ErrorKind readError(const std::vector<uint8_t>& bytes, size_t destSize) {
    game.dir.write("tiles\\x.bsp", bytes);
    std::vector<uint8_t> dest(destSize, 0xEE);
    try {
      readImageSaveFile(g, "tiles\\x.bsp", dest);
    } catch (const FatalError& e) {
      EXPECT_NE(std::string(e.what()).find("tiles\\x.bsp"), std::string::npos) << e.what();
      EXPECT_EQ(dest[0], 0xEE);  // nothing copied
      return e.kind();
    }
    ADD_FAILURE() << "no fatal error";
    // Reached only after the failure is recorded; the value just completes the function.
    return ErrorKind::FileAccess;
  }
};

TEST_F(ImageSaveTest, CopiesTheAnnouncedBytesAndIgnoresMarkerSegmentAndOffset) {
  // The length bytes 3, 0 announce three bytes, so 6 and 5 at the end are ignored and the last two
  // of dest stay 1.
  std::vector<uint8_t> file = {0x00, 0x34, 0x12, 0x78, 0x56, 3, 0, 9, 8, 7, 6, 5};
  game.dir.write("tiles\\x.bsp", file);
  std::vector<uint8_t> dest(5, 1);
  EXPECT_EQ(readImageSaveFile(g, "TILES\\X.BSP", dest), 3u);
  EXPECT_EQ(dest, (std::vector<uint8_t>{9, 8, 7, 1, 1}));
}

TEST_F(ImageSaveTest, FullScreenFileLeavesTheLastFrameByteAlone) {
  std::vector<uint8_t> frame(64000, 4);
  game.dir.write("tiles\\x.bsp", test::makeScreenSave(frame));
  g.frameBuffer.fill(9);
  readImageSaveFile(g, "tiles\\x.bsp", g.frameBuffer);
  EXPECT_EQ(g.frameBuffer[63998], 4);
  EXPECT_EQ(g.frameBuffer[63999], 9);
}

TEST_F(ImageSaveTest, BadFilesEndTheProgram) {
  // In turn: an empty file, a header one byte short, and four bytes announced with only three
  // present.
  EXPECT_EQ(readError({}, 10), ErrorKind::InputPastEnd);
  EXPECT_EQ(readError({0xFD, 0, 0xA0, 0, 0, 4}, 10), ErrorKind::InputPastEnd);
  EXPECT_EQ(readError({0xFD, 0, 0, 0, 0, 4, 0, 1, 2, 3}, 10), ErrorKind::InputPastEnd);
  std::vector<uint8_t> portrait(8001, 1);
  // Here the file is complete, but it announces more than the destination holds, which is a
  // different kind of error.
  EXPECT_EQ(readError(test::makeImageSave(portrait), kPortraitSlotBytes), ErrorKind::IllegalFunctionCall);
  EXPECT_EQ(readError(test::makeImageSave(std::vector<uint8_t>(64001, 1)), kScreenBytes), ErrorKind::IllegalFunctionCall);
}

TEST_F(ImageSaveTest, WrittenFileHasHeaderThenData) {
  std::vector<uint8_t> data = {1, 2, 3};
  std::filesystem::create_directories(game.dir.path() / "tiles");
  writeImageSaveFile(g, "tiles\\y.bsp", 0xA000, 0x1234, data);
  EXPECT_EQ(game.dir.read("tiles\\y.bsp"), (std::vector<uint8_t>{0xFD, 0x00, 0xA0, 0x34, 0x12, 3, 0, 1, 2, 3}));
  Screen frame{};
  // 63998 is the last pixel a screen file stores, so it must be the file's last byte.
  frame[63998] = 5;
  writeScreenSaveFile(g, "tiles\\z.bsp", frame);
  std::vector<uint8_t> bytes = game.dir.read("tiles\\z.bsp");
  ASSERT_EQ(bytes.size(), 64006u);
  EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.begin() + 7),
            (std::vector<uint8_t>{0xFD, 0x00, 0xA0, 0x00, 0x00, 0xFF, 0xF9}));
  EXPECT_EQ(bytes.back(), 5);
}

}  // namespace
}  // namespace qm
