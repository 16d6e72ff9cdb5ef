#include "screens/status_screen.h"

#include <gtest/gtest.h>

#include <vector>

#include "input/dispatch.h"
#include "input/keyboard.h"
#include "platform/fatal_error.h"
#include "support/minimal_game.h"

namespace qm {
namespace {

// A status-screen pass reads the keyboard once, one virtual millisecond.
struct StatusGame {
  test::HeadlessGame game;
  GameState& g = game.g();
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

}  // namespace
}  // namespace qm
