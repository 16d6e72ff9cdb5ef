/*
 * Runs the converter program on a temporary game whose two 320 x 400 source pictures hold seeded
 * random bytes, then compares the sheet and portrait files it writes with those pictures byte for
 * byte. The fixture writes the minimal game first and its own pictures over it, so that order must
 * stay. The first test finally loads the converted files into a game; the second takes a source
 * picture away and expects the run to fail.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "gfx/palette.h"
#include "support/child_process.h"
#include "support/minimal_game.h"
#include "support/temp_game.h"
#include "world/sheet_conversion.h"
#include "world/sheets.h"

namespace qm {
namespace {

std::vector<uint8_t> randomPicture(uint32_t seed, size_t size) {
  std::mt19937 rng(seed);
  std::vector<uint8_t> p(size);
  for (uint8_t& b : p) b = static_cast<uint8_t>(rng());
  return p;
}

// Each entry holds blue in the low byte, then green, then red. Entry 128 with salt 1 has blue 128,
// green 127 and red 897 % 256 = 129. The salt gives the two pictures different reds, so palettes
// swapped between them would be noticed.
std::vector<uint32_t> colourTable(int salt) {
  std::vector<uint32_t> bgr;
  for (uint32_t k = 0; k < 256; ++k) bgr.push_back(k | ((255 - k) << 8) | (((k * 7 + static_cast<uint32_t>(salt)) % 256) << 16));
  return bgr;
}

// The range must lie inside v, which is why the callers assert the file size first.
std::vector<uint8_t> bytesOf(const std::vector<uint8_t>& v, size_t from, size_t count) {
  return {v.begin() + static_cast<long>(from), v.begin() + static_cast<long>(from + count)};
}

class ConvertTest : public ::testing::Test {
 protected:
  test::HeadlessGame game;
  Game& g = game.g();
  std::vector<uint8_t> tiles = randomPicture(7, 320 * 400), stats = randomPicture(8, 320 * 400);

  void SetUp() override {
    test::writeMinimalGame(game.dir);
    game.dir.write("tiles\\tiles.bmp", test::makeBmp8(320, 400, tiles, colourTable(1)));
    game.dir.write("tiles\\stats.bmp", test::makeBmp8(320, 400, stats, colourTable(2)));
  }

  int runConverter() {
    return test::runProgramToEnd({"--headless", "--game-dir", game.dir.path().string(), "--frames", "1"},
                                 "quillmarsh-convert")
        .exitCode;
  }
};

TEST_F(ConvertTest, ConverterProgramWritesByteExactFilesThatLoadBack) {
  ASSERT_EQ(runConverter(), 0);

  // Marker 0xFD, segment 0xA000, offset 0 and length 0xF9FF = 63999, each low byte first. The
  // length is one short of 320 x 200, so the last pixel is left out.
  const std::vector<uint8_t> screenHeader = {0xFD, 0x00, 0xA0, 0x00, 0x00, 0xFF, 0xF9};
  struct Screenful {
    const char* name;
    const std::vector<uint8_t>& picture;
    size_t firstRow;
  };
  for (const Screenful& s : {Screenful{"tiles\\tiles1.bsp", tiles, 0}, Screenful{"tiles\\tiles2.bsp", tiles, 200},
                             Screenful{"tiles\\stats.bsp", stats, 0}}) {
    SCOPED_TRACE(s.name);
    std::vector<uint8_t> file = game.dir.read(s.name);
    ASSERT_EQ(file.size(), 64006u);
    EXPECT_EQ(bytesOf(file, 0, 7), screenHeader);
    EXPECT_EQ(bytesOf(file, 7, 63999), bytesOf(s.picture, s.firstRow * 320, 63999));
  }
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    std::vector<uint8_t> file = game.dir.read("tiles\\Charhd0" + std::to_string(i + 1) + ".bsp");
    // 7 header bytes, 4 bytes of picture size and 64 rows of 96 pixels: 7 + 4 + 6144. The
    // announced length is 6148 = 0x1804, checked below as 0x04, 0x18.
    ASSERT_EQ(file.size(), 6155u);
    EXPECT_EQ(file[0], 0xFD);
    EXPECT_EQ(file[5], 0x04);
    EXPECT_EQ(file[6], 0x18);
    // The width is stored in bits, 0x0300 = 768 = 96 * 8, and the height in rows.
    EXPECT_EQ(bytesOf(file, 7, 4), (std::vector<uint8_t>{0x00, 0x03, 64, 0}));
    // The portraits start at row 200 and columns 0, 97 and 194, so one column between neighbours
    // belongs to neither.
    for (int r = 0; r < 64; ++r)
      ASSERT_EQ(bytesOf(file, 11 + static_cast<size_t>(r) * 96, 96),
                bytesOf(stats, static_cast<size_t>(200 + r) * 320 + static_cast<size_t>(97 * i), 96))
          << r;
  }

  // The palette files hold each picture's colours at six bits.
  Palette tilesPal{}, statsPal{};
  readPaletteFile(g, "tiles\\tiles.pal", tilesPal);
  readPaletteFile(g, "tiles\\stats.pal", statsPal);
  for (uint32_t k : {0u, 1u, 128u, 255u}) {
    EXPECT_EQ(tilesPal[k], joinColour(static_cast<int32_t>((k * 7 + 1) % 256 / 4), static_cast<int32_t>((255 - k) / 4),
                                      static_cast<int32_t>(k / 4)));
    EXPECT_EQ(statsPal[k], joinColour(static_cast<int32_t>((k * 7 + 2) % 256 / 4), static_cast<int32_t>((255 - k) / 4),
                                      static_cast<int32_t>(k / 4)));
  }

  // Load back: the sheets, the key colour and the portraits.
  loadTileSheets(g);
  loadPortraits(g);
  // Pixel (288, 169) of the tiles picture sets the key colour.
  EXPECT_EQ(g.keyColour, tiles[169 * 320 + 288]);
  EXPECT_EQ(g.textGradient[3], tiles[170 * 320 + 292]);
  EXPECT_EQ(g.mapTiles[4], tiles[200 * 320]);                   // map tile 0: (0, 0) of the lower half
  EXPECT_EQ(g.characterFrames[72 * kTileBlockBytes + 4], tiles[0]);
  EXPECT_EQ(g.basePalette, tilesPal);
  EXPECT_EQ(g.portraits[8000 + 4], stats[200 * 320 + 97]);
}

TEST_F(ConvertTest, MissingSourcePictureEndsTheConversionThere) {
  std::filesystem::remove(game.dir.real("tiles\\stats.bmp"));
  // The old palette goes too, so that finding none afterwards proves this run wrote none.
  std::filesystem::remove(game.dir.real("tiles\\stats.pal"));
  EXPECT_NE(runConverter(), 0);
  EXPECT_FALSE(std::filesystem::exists(game.dir.real("tiles\\stats.pal")));
}

}  // namespace
}  // namespace qm
