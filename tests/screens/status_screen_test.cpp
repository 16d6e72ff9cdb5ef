#include "screens/status_screen.h"

#include <gtest/gtest.h>

#include <vector>

#include "core/fatal_error.h"
#include "gfx/font.h"
#include "input/keyboard.h"
#include "play/dispatch.h"
#include "support/minimal_game.h"
#include "world/sheets.h"

namespace qm {
namespace {

// A status-screen pass reads the keyboard once, one virtual millisecond.
struct StatusGame {
  test::HeadlessGame game;
  Game& g = game.g();
  StatusGame() {
    test::writeMinimalGame(game.dir);
    installKeyboardHandler(g);
    game.platform->setLimits({std::nullopt, 5000.0});  // a hanging loop ends the test
  }
  // Presses `code` at ms and releases it `hold` ms later.
  static std::vector<TimedKey> press(double ms, uint8_t code, double hold = 5) {
    return {{ms, code}, {ms + hold, static_cast<uint8_t>(code + 128)}};
  }
  void run(std::vector<std::vector<TimedKey>> presses, double escAt) {
    for (auto& p : presses) game.platform->queueKeys(p);
    game.platform->queueKeys(press(escAt, kKeyEsc, 10));
    statusScreen(g);
  }
};

struct KeyCase {
  const char* what;
  std::vector<std::vector<TimedKey>> presses;
  int16_t column, character, entry;
};

TEST(StatusScreen, CursorKeyRules) {
  using S = StatusGame;
  const KeyCase cases[] = {
      {"nothing", {}, 1, 1, 1},
      {"down held moves once", {S::press(5, kKeyDown, 60)}, 1, 2, 1},
      {"down twice wraps with two in the party", {S::press(5, kKeyDown), S::press(20, kKeyDown)}, 1, 1, 1},
      {"up from the first goes to the last", {S::press(5, kKeyUp)}, 1, 2, 1},
      {"right goes to the menu", {S::press(5, kKeyRight)}, 2, 1, 1},
      {"menu down", {S::press(5, kKeyRight), S::press(20, kKeyDown)}, 2, 1, 2},
      {"menu up from the first goes to the last", {S::press(5, kKeyRight), S::press(20, kKeyUp)}, 2, 1, 4},
      {"menu down four times wraps", {S::press(5, kKeyRight), S::press(20, kKeyDown), S::press(30, kKeyDown),
                                       S::press(40, kKeyDown), S::press(50, kKeyDown)}, 2, 1, 1},
      {"right held blocks down", {S::press(5, kKeyRight, 60), S::press(20, kKeyDown)}, 2, 1, 1},
      {"left goes back", {S::press(5, kKeyRight), S::press(20, kKeyLeft)}, 1, 1, 1},
      {"left in the portrait column does nothing", {S::press(5, kKeyLeft)}, 1, 1, 1},
      {"after an action down needs every key released",
       {S::press(5, kKeyDown), S::press(8, 30, 60), S::press(20, kKeyDown)}, 1, 2, 1},
  };
  for (const KeyCase& c : cases) {
    StatusGame s;
    s.run(c.presses, 100);
    EXPECT_EQ(s.g.statusColumn, c.column) << c.what;
    EXPECT_EQ(s.g.selectedCharacter, c.character) << c.what;
    EXPECT_EQ(s.g.selectedEntry, c.entry) << c.what;
  }
}

TEST(StatusScreen, EachOpeningStartsAfresh) {
  StatusGame s;
  s.run({StatusGame::press(5, kKeyRight), StatusGame::press(20, kKeyDown)}, 40);
  EXPECT_EQ(s.g.selectedEntry, 2);
  s.run({}, 100);
  EXPECT_EQ(s.g.statusColumn, 1);
  EXPECT_EQ(s.g.selectedEntry, 1);
}

TEST(StatusScreen, EscHeldLeavesOnceAndTheGameGoesOn) {
  StatusGame s;
  s.run({}, 10);
  EXPECT_EQ(s.g.scanCode, kKeyEsc + 128);  // waited for the release
  // The next dispatch sees the release code only: the program does not end.
  EXPECT_NO_THROW(dispatchKeys(s.g));
}

TEST(StatusScreen, AltOpensItFromNormalPlay) {
  StatusGame s;
  s.game.platform->queueKeys(StatusGame::press(0.5, kKeyAlt, 2));
  s.game.platform->queueKeys({{10, kKeyRight}, {12, kKeyRight + 128}});
  s.game.platform->queueKeys(StatusGame::press(30, kKeyEsc, 5));
  EXPECT_NO_THROW(dispatchKeys(s.g));
  EXPECT_EQ(s.g.statusColumn, 2);  // the screen ran and saw the keys
  EXPECT_EQ(s.g.scanCode, kKeyEsc + 128);
}

TEST(StatusScreen, BackgroundIsReadOnEveryPass) {
  StatusGame s;
  // Spoil the file after a few passes: the next pass reads it again and fails.
  s.game.platform->setDeliveryObserver([&](double, uint8_t) { s.game.dir.write("tiles\\stats.bsp", "xx"); });
  s.game.platform->queueKeys({{20, 30}});
  try {
    statusScreen(s.g);
    ADD_FAILURE() << "the spoilt background was not read";
  } catch (const FatalError& e) {
    EXPECT_EQ(e.kind(), ErrorKind::InputPastEnd);
    EXPECT_EQ(e.file(), "tiles\\stats.bsp");
  }
}

TEST(StatusScreen, BackgroundFillsAllButTheLastPixel) {
  StatusGame s;
  s.g.frameBuffer.fill(9);
  s.run({}, 3);
  EXPECT_EQ(s.g.frameBuffer[0], 3);
  EXPECT_EQ(s.g.frameBuffer[63998], 3);
  EXPECT_EQ(s.g.frameBuffer[63999], 9);
  EXPECT_EQ(s.game.platform->videoMemory()[63998], 3);
}

struct StatusPixels : ::testing::Test {
  StatusGame s;
  StatusPixels() {
    std::vector<uint8_t> background(64000, 3);
    background[31 * 320 + 31] = 40;  // highlight
    background[31 * 320 + 32] = 41;  // focus
    s.game.dir.write("tiles\\\\stats.bsp", test::makeScreenSave(background));
    loadFont(s.g);
    loadPortraits(s.g);
  }
  int pixel(int x, int y) const { return s.g.run.platform->videoMemory()[static_cast<size_t>(x + 320 * y)]; }
};

TEST_F(StatusPixels, PortraitColumnMenuAndStatLines) {
  s.run({}, 3);
  EXPECT_EQ(pixel(1, 100), 41);   // the active portrait column
  EXPECT_EQ(pixel(2, 30), 40);    // the selected portrait's frame
  EXPECT_EQ(pixel(2, 100), 0);    // the others in colour 0
  EXPECT_EQ(pixel(2, 160), 0);    // the third frame is drawn with two in the party
  EXPECT_EQ(pixel(10, 10), 7);    // portrait 1
  EXPECT_EQ(pixel(10, 80), 7);    // portrait 2
  EXPECT_EQ(pixel(10, 150), 3);   // no third portrait
  EXPECT_EQ(pixel(101, 100), 0);  // the menu frame
  EXPECT_EQ(pixel(158, 100), 0);  // the right panel's frame
  EXPECT_EQ(pixel(110, 82), 41);  // "t" of the selected entry in the focus colour
  EXPECT_EQ(pixel(116, 88), 0);   // with its shadow
  EXPECT_EQ(pixel(118, 92), 0);   // "u" of Equip in colour 0
  // "Health    : 32 / 32": the colon at cell 10, the 3 at cell 12, the last 2 at cell 18.
  EXPECT_EQ(pixel(159 + 80 + 1, 3), 40);
  EXPECT_EQ(pixel(159 + 96 + 1, 3), 40);
  EXPECT_EQ(pixel(159 + 144 + 1, 3), 40);
  EXPECT_EQ(pixel(159 + 88 + 1, 3), 3);  // the blank before the number
}

TEST_F(StatusPixels, OtherEntriesShowAnEmptyPanelAndTheMenuColumnIsFramed) {
  s.run({StatusGame::press(5, kKeyRight), StatusGame::press(20, kKeyDown)}, 40);
  EXPECT_EQ(pixel(1, 100), 3);     // no portrait-column outline
  EXPECT_EQ(pixel(100, 100), 40);  // the menu column's outline
  EXPECT_EQ(pixel(159 + 96 + 1, 3), 3);
  EXPECT_EQ(pixel(118, 92), 41);   // Equip selected
}

}  // namespace
}  // namespace qm
