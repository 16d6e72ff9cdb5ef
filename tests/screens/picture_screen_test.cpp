/*
 * Runs displayImage against the headless platform. SetUp puts a one-colour picture in the game
 * folder and installs the key handler; each test then queues timed scan codes before the call,
 * because the call waits for a key, and afterwards reads the clock, video memory, palette or key
 * table.
 */
#include "screens/picture_screen.h"

#include <gtest/gtest.h>

#include <vector>

#include "gfx/palette.h"
#include "input/keyboard.h"
#include "platform/platform.h"
#include "support/minimal_game.h"
#include "support/temp_game.h"

namespace qm {
namespace {

class DisplayImageTest : public ::testing::Test {
 protected:
  test::HeadlessGame game;
  Game& g = game.g();

  void write(const std::vector<uint8_t>& bytes, const char* name) { game.dir.write(name, bytes); }
  void SetUp() override {
    test::writeMinimalGame(game.dir);
    std::vector<uint32_t> colours(256, 0);
    colours[1] = 255u << 16;  // red
    write(test::makeBmp8(320, 200, std::vector<uint8_t>(64000, 1), colours), "tiles\\Sunset.bmp");
    buildKeyboardHandler(g);
    installKeyboardHandler(g);
    RunLimits limits;
    limits.untilMs = 2000;  // a wait that never ends fails the test instead of hanging it
    game.platform->setLimits(limits);
  }
};

TEST_F(DisplayImageTest, ShowsUntilAKeyIsPressedThenRestoresTheMapPalette) {
  game.platform->queueKeys({{30.0, 0x1E}});  // after the retrace wait that shows the picture
  displayImage(g, "sunset");
  EXPECT_GE(game.platform->clock().ms(), 30.0);
  EXPECT_EQ(game.platform->videoMemory()[0], 1);
  Palette map{};
  readPaletteFile(g, "tiles\\tiles.pal", map);
  EXPECT_EQ(g.basePalette, map);
  const Rgb6 shown = game.platform->colourRegisters()[1];
  Components want = splitColour(map[1]);
  EXPECT_EQ(shown.r, want.red);
  EXPECT_EQ(shown.g, want.green);
  EXPECT_EQ(shown.b, want.blue);
}

TEST_F(DisplayImageTest, AKeyHeldOnEntryMustBeReleasedAndPressedAgain) {
  g.keyDown[0x1D] = 1;  // Ctrl held
  // 0x9D is 0x1D + 128, the release of the held Ctrl; 0x39 goes down 20 ms later. An end before 40
  // ms would mean that the held key or its release had counted as a press.
  game.platform->queueKeys({{20.0, 0x9D}, {40.0, 0x39}});
  displayImage(g, "sunset");
  EXPECT_GE(game.platform->clock().ms(), 40.0);
  EXPECT_EQ(g.keyDown[0x39], 1);
}

}  // namespace
}  // namespace qm
