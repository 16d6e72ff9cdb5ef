/*
 * Sends bytes through the headless keyboard and runs one dispatchKeys for each pass. A dispatch
 * reads the port once: the last byte to arrive becomes scanCode and the old one moves to
 * previousScanCode. Meanwhile the installed handler notes in keyDown which keys are held, and
 * movement can so combine two arrows. Esc ends the program in each state, while a text box or a
 * disabled keyboard stops the arrows from moving the player.
 */
#include "play/dispatch.h"

#include <gtest/gtest.h>

#include "core/fatal_error.h"
#include "input/keyboard.h"
#include "support/case_names.h"
#include "support/temp_game.h"

namespace qm {
namespace {

using test::HeadlessGame;

struct Keys {
  HeadlessGame game;
  Game& g = game.g();
  // Without the handler the bytes would change the port alone, and no arrow would ever count as
  // held.
  Keys() { installKeyboardHandler(g); }
  // Bytes the keyboard sends before the next pass reads the port.
  void send(std::initializer_list<uint8_t> bytes) {
    // The stamps lie half a millisecond ahead of the clock, so all the bytes are due at the next
    // poll. They arrive there together, in the order given.
    const double now = game.platform->clock().ms();
    std::vector<TimedKey> keys;
    for (uint8_t b : bytes) keys.push_back({now + 0.5, b});
    game.platform->queueKeys(keys);
  }
};

enum class State { Play, Editor, KeyboardOff, TextBox };

// Sets all three flags for each state, so nothing is left over from the start values.
void enter(Game& g, State s) {
  g.editorMode = s == State::Editor;
  g.keyboardEnabled = s != State::KeyboardOff;
  g.textBoxOpen = s == State::TextBox;
}

struct MoveCase {
  const char* label;
  State state;
  std::vector<int> held;
  int wantMoveX, wantMoveY;  // 5 = untouched
};

class DispatchMovement : public ::testing::TestWithParam<MoveCase> {};

TEST_P(DispatchMovement, ArrowsHeldSetThePlayersCounters) {
  const MoveCase& c = GetParam();
  Keys k;
  enter(k.g, c.state);
  // The clock does not move between these calls, so all the keys are down by the time the dispatch
  // looks at them.
  for (int code : c.held) k.send({static_cast<uint8_t>(code)});
  // The arrows write -1 or 1, so a 5 that is still there shows that the axis was not touched.
  k.g.actors[0].moveX = 5;
  k.g.actors[0].moveY = 5;
  dispatchKeys(k.g);
  EXPECT_EQ(k.g.actors[0].moveX, c.wantMoveX);
  EXPECT_EQ(k.g.actors[0].moveY, c.wantMoveY);
  // Slot 0 is the player, and the arrows must leave the others alone.
  for (int i = 1; i < kActorSlots; ++i) EXPECT_EQ(k.g.actors[static_cast<size_t>(i)].moveX, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DispatchMovement,
    ::testing::Values(MoveCase{"down", State::Play, {kKeyDown}, 5, 1},
                      MoveCase{"up", State::Play, {kKeyUp}, 5, -1},
                      MoveCase{"right", State::Play, {kKeyRight}, 1, 5},
                      MoveCase{"left", State::Play, {kKeyLeft}, -1, 5},
                      MoveCase{"upBeatsDown", State::Play, {kKeyUp, kKeyDown}, 5, -1},
                      MoveCase{"upBeatsDownWhicheverFirst", State::Play, {kKeyDown, kKeyUp}, 5, -1},
                      MoveCase{"leftBeatsRight", State::Play, {kKeyRight, kKeyLeft}, -1, 5},
                      MoveCase{"diagonal", State::Play, {kKeyDown, kKeyRight}, 1, 1},
                      MoveCase{"nothingHeld", State::Play, {}, 5, 5},
                      MoveCase{"editorMovesToo", State::Editor, {kKeyUp, kKeyLeft}, -1, -1},
                      MoveCase{"keyboardOff", State::KeyboardOff, {kKeyDown, kKeyRight}, 5, 5},
                      MoveCase{"textBoxOpen", State::TextBox, {kKeyDown, kKeyRight}, 5, 5}),
    test::ByLabel());

TEST(Dispatch, KeyPressedAndReleasedBetweenPassesIsOnlyItsBreakCode) {
  Keys k;
  // Both bytes come before the single read: the second clears what the first had set in keyDown,
  // so a tap this short does not move the player.
  k.send({kKeyUp, kKeyUp | 0x80});
  dispatchKeys(k.g);
  EXPECT_EQ(k.g.scanCode, kKeyUp | 0x80);
  EXPECT_EQ(k.g.actors[0].moveY, 0);
}

TEST(Dispatch, ReadsTheScanCodeOncePerPass) {
  Keys k;
  k.send({kKeyCtrl});
  dispatchKeys(k.g);
  EXPECT_EQ(k.g.scanCode, kKeyCtrl);
  EXPECT_TRUE(newPress(k.g, kKeyCtrl));
  // No new byte has come, so the port still gives Ctrl. Now it is the previous code as well, which
  // makes a press new for one pass only.
  dispatchKeys(k.g);
  EXPECT_EQ(k.g.previousScanCode, kKeyCtrl);
  EXPECT_FALSE(newPress(k.g, kKeyCtrl));
}

class DispatchEsc : public ::testing::TestWithParam<State> {};

TEST_P(DispatchEsc, EndsTheProgramInEveryState) {
  Keys k;
  enter(k.g, GetParam());
  // A clip that is marked as running must not keep Esc from ending the program.
  k.g.clipRunning = 1;
  k.send({kKeyEsc});
  try {
    dispatchKeys(k.g);
    FAIL() << "the program did not end";
  } catch (const ProgramEnd& end) {
    EXPECT_EQ(end.reason, EndReason::Esc);
  }
  // The hook is gone: later bytes no longer reach keyDown.
  k.send({kKeyDown});
  readScanCode(k.g);
  EXPECT_EQ(k.g.keyDown[kKeyDown], 0);
}

std::string stateName(const ::testing::TestParamInfo<State>& info) {
  // Indexed by the value of State, so the names must stand in the order of the enum, and a new
  // state needs its name at the same place.
  constexpr const char* kNames[] = {"play", "editor", "keyboardOff", "textBox"};
  return kNames[static_cast<int>(info.param)];
}

INSTANTIATE_TEST_SUITE_P(States, DispatchEsc,
                         ::testing::Values(State::Play, State::Editor, State::KeyboardOff, State::TextBox),
                         stateName);

TEST(Dispatch, EscAsLastByteEndsOnALaterPassToo) {
  Keys k;
  k.send({kKeyDown});
  dispatchKeys(k.g);
  k.send({kKeyEsc});
  // The Down from the pass before is still held, and Esc takes effect all the same.
  EXPECT_THROW(dispatchKeys(k.g), ProgramEnd);
}

TEST(Dispatch, KeyboardOffIgnoresTheTalkKey) {
  Keys k;
  enter(k.g, State::KeyboardOff);
  k.g.actors[0].direction = kRight;
  // Character 2 stands right where the player looks, so Ctrl would start a talk and turn him if
  // the keyboard were on. He keeps facing kDown.
  k.g.actors[1].tileX = k.g.actors[0].tileX + 1;
  k.g.actors[1].tileY = k.g.actors[0].tileY;
  k.send({kKeyCtrl});
  dispatchKeys(k.g);
  EXPECT_EQ(k.g.talkTarget, 0);
  EXPECT_EQ(k.g.actors[1].direction, kDown);
}

}  // namespace
}  // namespace qm
