/*
 * Checks how colours are packed into one number, how palettes are written to and read from text
 * files, and how they reach the colour registers. A colour is red + 256 * green + 65536 * blue,
 * with 63 as the highest component. Bad input is expected to raise a FatalError of a given kind.
 */
#include "gfx/palette.h"

#include <gtest/gtest.h>

#include "core/fatal_error.h"
#include "support/temp_game.h"

namespace qm {
namespace {

TEST(Palette, SplitsComponents) {
  EXPECT_EQ(splitColour(4144959).red, 63);
  EXPECT_EQ(splitColour(4144959).green, 63);
  EXPECT_EQ(splitColour(4144959).blue, 63);
  Components red = splitColour(63);
  EXPECT_EQ(red.red, 63);
  EXPECT_EQ(red.green, 0);
  EXPECT_EQ(red.blue, 0);
  EXPECT_EQ(joinColour(1, 2, 63), 1 + 512 + 63 * 65536);
}

TEST(Palette, FileFormatAndRoundTrip) {
  test::HeadlessGame game;
  Palette p{};
  p[1] = 63;
  p[2] = 4144959;
  p[255] = -5;
  game.dir.write("tiles\\keep.txt", "");
  writePaletteFile(game.g(), "tiles\\tiles.pal", p);
  std::vector<uint8_t> bytes = game.dir.read("tiles\\tiles.pal");
  std::string text(bytes.begin(), bytes.end());
  // A number that is not negative has a blank in place of its sign, and each is followed by a
  // blank and CR LF: 5 + 6 + 11 = 22 characters.
  EXPECT_EQ(text.substr(0, 22), " 0 \r\n 63 \r\n 4144959 \r\n");
  EXPECT_EQ(text.substr(text.size() - 5), "-5 \r\n");
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 256);
  Palette back{};
  readPaletteFile(game.g(), "TILES\\TILES.PAL", back);
  EXPECT_EQ(back, p);
}

TEST(Palette, ShortFileIsInputPastEnd) {
  test::HeadlessGame game;
  game.dir.write("tiles\\stats.pal", " 1 \r\n 2 \r\n");
  Palette p{};
  try {
    readPaletteFile(game.g(), "tiles\\stats.pal", p);
    FAIL();
  } catch (const FatalError& e) {
    EXPECT_EQ(e.kind(), ErrorKind::InputPastEnd);
    EXPECT_EQ(e.file(), "tiles\\stats.pal");
  }
}

TEST(Palette, ApplyRefusesComponentsAboveSixBits) {
  test::HeadlessGame game;
  Game& g = game.g();
  g.basePalette.fill(joinColour(1, 2, 3));
  applyPalette(g);
  EXPECT_EQ(game.platform->colourRegisters()[255].b, 3);
  // 64 is a red component of 64, one above the highest allowed.
  g.basePalette[9] = 64;
  try {
    applyPalette(g);
    FAIL();
  } catch (const FatalError& e) {
    EXPECT_EQ(e.kind(), ErrorKind::IllegalFunctionCall);
  }
  EXPECT_EQ(game.platform->colourRegisters()[8].g, 2);  // registers before it were set
}

}  // namespace
}  // namespace qm
