/*
 * Feeds raw scan codes to a headless game and checks what the keyboard code leaves in the game
 * state. Bytes go through the platform's queue and a poll. With the handler installed they end up
 * in the keyDown table, while readScanCode and waitForScanCodeChange work without the handler and
 * keep the current and the previous byte.
 */
#include "input/keyboard.h"

#include <gtest/gtest.h>

#include "support/temp_game.h"

namespace qm {
namespace {

struct KeyboardTest : ::testing::Test {
  test::HeadlessGame game;
  Game& g = game.g();
  void deliver(std::vector<uint8_t> bytes) {
    std::vector<TimedKey> keys;
    // Time 0 makes each byte due at once, so the single poll below delivers them all in order.
    for (uint8_t b : bytes) keys.push_back({0, b});
    game.platform->queueKeys(keys);
    game.platform->pollKeyboard();
  }
};

TEST_F(KeyboardTest, MakeSetsAndBreakClearsOneEntry) {
  buildKeyboardHandler(g);
  installKeyboardHandler(g);
  deliver({72, 80});
  EXPECT_EQ(g.keyDown[72], 1);
  EXPECT_EQ(g.keyDown[80], 1);
  // 0xC8 is 72 + 128: the high bit marks a release, and the low seven bits pick the entry to
  // clear.
  deliver({0xC8});
  EXPECT_EQ(g.keyDown[72], 0);
  EXPECT_EQ(g.keyDown[80], 1);
  deliver({0x9D, 0x00, 0xE0});  // break of an unpressed key, byte 0, prefix byte
  EXPECT_EQ(g.keyDown[29], 0);
  EXPECT_EQ(g.keyDown[0], 1);
  EXPECT_EQ(g.keyDown[0x60], 0);
}

TEST_F(KeyboardTest, PressAndReleaseBetweenReadsIsNotSeen) {
  installKeyboardHandler(g);
  deliver({57, 57 + 128});
  EXPECT_EQ(g.keyDown[57], 0);
}

TEST_F(KeyboardTest, InstallOnceRemoveOnlyWhenInstalled) {
  int otherHookCalls = 0;
  game.platform->setKeyboardHook([&] { ++otherHookCalls; });  // not this game's
  removeKeyboardHandler(g);  // before installation: nothing, the other hook stays
  EXPECT_EQ(g.keyboardHandlerInstalled, 0);
  deliver({30});
  EXPECT_EQ(otherHookCalls, 1);
  EXPECT_EQ(g.keyDown[30], 0);  // not hooked yet: the port only
  installKeyboardHandler(g);
  installKeyboardHandler(g);
  EXPECT_EQ(g.keyboardHandlerInstalled, -1);
  deliver({31});
  EXPECT_EQ(g.keyDown[31], 1);
  removeKeyboardHandler(g);
  EXPECT_EQ(g.keyboardHandlerInstalled, -1);  // the flag keeps its value
  deliver({32});
  EXPECT_EQ(g.keyDown[32], 0);
}

TEST_F(KeyboardTest, ReadScanCodeKeepsThePreviousByte) {
  deliver({29});
  readScanCode(g);
  EXPECT_EQ(g.scanCode, 29);
  EXPECT_EQ(g.previousScanCode, 0);
  readScanCode(g);
  EXPECT_EQ(g.scanCode, 29);
  EXPECT_EQ(g.previousScanCode, 29);
}

TEST_F(KeyboardTest, WaitForScanCodeChangePollsUntilTheByteDiffers) {
  deliver({1});
  readScanCode(g);
  double before = game.platform->clock().ms();
  // The release is due 5 ms ahead, so the wait has to move the clock itself; ending at before + 5
  // shows that it stops as soon as the byte differs.
  game.platform->queueKeys({{before + 5, 0x81}});
  waitForScanCodeChange(g);
  EXPECT_EQ(g.scanCode, 0x81);
  EXPECT_EQ(g.previousScanCode, 1);
  EXPECT_NEAR(game.platform->clock().ms(), before + 5, 1e-9);
}

}  // namespace
}  // namespace qm
