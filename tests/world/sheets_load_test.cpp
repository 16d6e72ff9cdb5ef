/*
 * Checks how two 320x200 sheets are cut into map tiles and character frames, and how the party's
 * portraits are loaded. The fixture writes both sheets to a temporary game folder and keeps the
 * same pixels in memory. Expected blocks are cut from that memory copy and compared with the slots
 * the loader filled.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "core/fatal_error.h"
#include "gfx/frame_library.h"
#include "gfx/palette.h"
#include "support/minimal_game.h"
#include "support/temp_game.h"
#include "world/sheets.h"

namespace qm {
namespace {

std::vector<uint8_t> randomFrame(uint32_t seed) {
  std::mt19937 rng(seed);
  std::vector<uint8_t> frame(64000);
  for (uint8_t& b : frame) b = static_cast<uint8_t>(rng());
  return frame;
}

// The 16x16 ImageBlock at (x, y) of a frame.
std::vector<uint8_t> square(const std::vector<uint8_t>& frame, int x, int y) {
  // The header is two little-endian words: the width in bits, 16 * 8 = 128, then 16 rows.
  std::vector<uint8_t> block = {128, 0, 16, 0};
  for (int r = 0; r < 16; ++r)
    for (int c = 0; c < 16; ++c) block.push_back(frame[static_cast<size_t>((y + r) * 320 + x + c)]);
  return block;
}

std::vector<uint8_t> slot(const auto& table, int index) {
  auto begin = table.begin() + index * kTileBlockBytes;
  return {begin, begin + kTileBlockBytes};
}

class SheetsLoadTest : public ::testing::Test {
 protected:
  test::HeadlessGame game;
  Game& g = game.g();
  std::vector<uint8_t> sheet1 = randomFrame(1), sheet2 = randomFrame(2);

  void SetUp() override {
    test::writeMinimalGame(game.dir);
    // The key colour sits on the grid line at (288, 169). The gradient starts at (289, 170), in a
    // row of sheet 1 that feeds no character frame. Both must be planted before the sheet is
    // encoded.
    sheet1[169 * 320 + 288] = 250;
    for (int k = 0; k < 4; ++k) sheet1[static_cast<size_t>(170 * 320 + 289 + k)] = static_cast<uint8_t>(200 + k);
    game.dir.write("tiles\\tiles1.bsp", test::makeScreenSave(sheet1));
    game.dir.write("tiles\\tiles2.bsp", test::makeScreenSave(sheet2));
  }
};

TEST_F(SheetsLoadTest, CutsTheGridIntoSlots) {
  // Sheet 2 gives 7 rows of 18 map tiles, slots 0 to 125, then frames 0 to 71 from rows 7 to 10.
  // Sheet 1 gives frames 72 to 251. Frame 251 is cell 179 = 9 * 18 + 17, hence x 17 * 17 = 289 and
  // y 9 * 17 = 153.
  loadTileSheets(g);
  EXPECT_EQ(slot(g.mapTiles, 0), square(sheet2, 0, 0));
  EXPECT_EQ(slot(g.mapTiles, 19), square(sheet2, 17, 17));
  EXPECT_EQ(slot(g.mapTiles, 125), square(sheet2, 289, 102));
  EXPECT_EQ(slot(g.mapTiles, 126), std::vector<uint8_t>(kTileBlockBytes, 0));
  EXPECT_EQ(slot(g.mapTiles, 127), std::vector<uint8_t>(kTileBlockBytes, 0));
  EXPECT_EQ(slot(g.characterFrames, 72), square(sheet1, 0, 0));
  EXPECT_EQ(slot(g.characterFrames, 0), square(sheet2, 0, 119));
  EXPECT_EQ(slot(g.characterFrames, 71), square(sheet2, 289, 170));
  EXPECT_EQ(slot(g.characterFrames, 251), square(sheet1, 289, 153));
  for (int s = 0; s < 252; ++s) {
    const bool first = s >= 72;
    const int cell = first ? s - 72 : s;
    const int row = cell / 18 + (first ? 0 : 7), column = cell % 18;
    ASSERT_EQ(slot(g.characterFrames, s), square(first ? sheet1 : sheet2, 17 * column, 17 * row)) << s;
  }
}

TEST_F(SheetsLoadTest, TakesKeyColourAndGradientFromTheFirstSheetAndReadsThePalette) {
  loadTileSheets(g);
  EXPECT_EQ(g.keyColour, 250);
  EXPECT_EQ(g.textGradient, (std::array<int16_t, 4>{200, 201, 202, 203}));
  Palette want{};
  readPaletteFile(g, "tiles\\tiles.pal", want);
  EXPECT_EQ(g.basePalette, want);
  EXPECT_EQ(game.platform->colourRegisters()[5].r, 0);  // read, not shown
}

TEST_F(SheetsLoadTest, PortraitsOfThePartyGoToTheirSlots) {
  // 0x0300 is 768 bits, or 96 pixels, so a portrait takes 4 + 96 * 64 = 6148 bytes.
  std::vector<uint8_t> first = {0x00, 0x03, 64, 0}, second = first;
  first.resize(6148, 11);
  second.resize(6148, 22);
  game.dir.write("tiles\\Charhd01.bsp", test::makeImageSave(first));
  game.dir.write("tiles\\Charhd02.bsp", test::makeImageSave(second));
  std::filesystem::remove(game.dir.real("tiles\\Charhd03.bsp"));  // never read with a party of two
  // The filler shows where loading stops: byte 6148 is the first after portrait one, and 16000 is
  // where a third slot would begin.
  g.portraits.fill(0xEE);
  loadPortraits(g);
  EXPECT_TRUE(std::equal(first.begin(), first.end(), g.portraits.begin()));
  EXPECT_EQ(g.portraits[6148], 0xEE);
  EXPECT_TRUE(std::equal(second.begin(), second.end(), g.portraits.begin() + 8000));
  EXPECT_EQ(g.portraits[16000], 0xEE);
}

TEST_F(SheetsLoadTest, MissingSheetEndsTheProgram) {
  std::filesystem::remove(game.dir.real("tiles\\tiles2.bsp"));
  try {
    loadTileSheets(g);
    FAIL();
  } catch (const FatalError& e) {
    EXPECT_EQ(e.kind(), ErrorKind::FileNotFound);
  }
}

}  // namespace
}  // namespace qm
