// Whole conversations through the main loop on the headless platform, with
// keys arriving at given passes.
#include <gtest/gtest.h>

#include <string>

#include "app/main_loop.h"
#include "core/virtual_clock.h"
#include "support/minimal_game.h"

namespace qm {
namespace {

// A byte stamped here arrives at the key dispatch of pass k (0-based); the
// title screen's retrace wait during start-up is frame 1.
double atPass(int k) { return (k + 1) * 1000.0 / VirtualClock::kFramesPerSecond + 0.5; }

// As the title screen leaves them.
void blankTextLines(Game& g) {
  for (auto& line : g.textLines) line = fixedText<32>("");
}

struct Conversation {
  test::HeadlessGame game;
  Game& g = game.g();

  explicit Conversation(int textLines) {
    // The box stands behind ifplayertalksto, so it opens only after Ctrl has started a talk with
    // character 2. The closing word is in capitals here and in other cases elsewhere: its case
    // does not matter.
    std::string script = "rem the player talks to character 2\r\nifplayertalksto 2\r\ntextbox\r\n";
    for (int i = 0; i < textLines; ++i) script += "Line " + std::to_string(i) + "\r\n";
    script += "CLOSETEXTBOX\r\nend\r\n";
    test::writeMinimalGame(game.dir, script);
    startUp(g, {});
    blankTextLines(g);
    // Character 2 stands right below the player, who faces down.
    g.actors[1].tileX = g.actors[0].tileX;
    // Tile y grows downward, so + 1 is the tile that a player facing kDown looks at.
    g.actors[1].tileY = static_cast<int16_t>(g.actors[0].tileY + 1);
    g.actors[0].direction = kDown;
  }
  // Runs the passes from `from` up to, but not including, `to`. Successive calls must join without
  // a gap or overlap, because atPass() counts from start-up and each pass moves the clock by a
  // frame.
  void passes(int from, int to) {
    for (int k = from; k < to; ++k) mainLoopPass(g);
  }
};

// `stop` is the scroll position at which the end of the text comes into view. Each further line
// adds 9: from 10 to 24 lines is 14 * 9 = 126, and 45 + 126 = 171.
struct ScrollCase {
  int lines;
  int16_t stop;
};

class ConversationScroll : public ::testing::TestWithParam<ScrollCase> {};

TEST_P(ConversationScroll, CtrlOpensDownScrollsToTheEndCtrlClosesAndTheModeComesBack) {
  const ScrollCase c = GetParam();
  Conversation talk(c.lines);
  Game& g = talk.g;
  // For 10 lines downUntil is 65 and closeAt 70. Down is held from pass 2 through 64, 63 passes
  // for 45 steps, so the scrolling has to stop by itself.
  const int downUntil = c.stop + 20, closeAt = downUntil + 5;
  // 29 is Ctrl and 80 is Down, and + 128 marks the release. The second Ctrl closes the box, and
  // the third starts a new talk.
  talk.game.platform->queueKeys({{atPass(0), 29},
                                 {atPass(1), 29 + 128},
                                 {atPass(2), 80},
                                 {atPass(downUntil), 80 + 128},
                                 {atPass(closeAt), 29},
                                 {atPass(closeAt + 1), 29 + 128},
                                 {atPass(closeAt + 6), 29},
                                 {atPass(closeAt + 7), 29 + 128}});
  // One pass does the whole opening: Ctrl finds the partner, turns him, saves his mode and blanks
  // it, then the script opens the box.
  talk.passes(0, 1);
  ASSERT_EQ(g.textBoxOpen, 1);
  EXPECT_EQ(g.actors[1].direction, kUp);  // turned toward the player
  // talkPartner is a slot number, 1 for character 2, and stays set for the closing. talkTarget is
  // already 0 again, so the next run of the script does not open the box a second time.
  EXPECT_EQ(g.talkPartner, 1);
  EXPECT_EQ(g.talkTarget, 0);
  EXPECT_EQ(view(g.savedMode), "follow");
  EXPECT_EQ(view(g.actors[1].mode), "      ");
  EXPECT_EQ(view(g.textLines[0]).substr(0, 6), "Line 0");

  talk.passes(1, downUntil);
  EXPECT_EQ(g.textScroll, c.stop);
  EXPECT_EQ(g.textAtEnd, 1);
  EXPECT_EQ(g.textBoxOpen, 1);

  talk.passes(downUntil, closeAt);
  EXPECT_EQ(g.textBoxOpen, 1);  // released Down closes nothing
  // This press is new and the end is in view, so a single pass closes the box and gives the
  // partner his mode back.
  talk.passes(closeAt, closeAt + 1);
  EXPECT_EQ(g.textBoxOpen, 0);
  EXPECT_EQ(g.textAtEnd, 0);
  EXPECT_EQ(view(g.actors[1].mode), "follow");
  for (const auto& line : g.textLines) EXPECT_EQ(view(line), std::string(32, ' '));

  // The script runs again, but nobody is being talked to any more.
  talk.passes(closeAt + 1, closeAt + 6);
  EXPECT_EQ(g.textBoxOpen, 0);
  EXPECT_EQ(g.textScroll, c.stop);  // kept until the next text box

  // Talking again opens the next box at its top (the script runs every second pass).
  talk.passes(closeAt + 6, closeAt + 8);
  ASSERT_EQ(g.textBoxOpen, 1);
  EXPECT_EQ(g.textScroll, 0);
  EXPECT_EQ(g.textAtEnd, 0);
}

INSTANTIATE_TEST_SUITE_P(Lines, ConversationScroll, ::testing::Values(ScrollCase{10, 45}, ScrollCase{24, 171}),
                         [](const auto& instance) { return std::to_string(instance.param.lines) + "Lines"; });

TEST(ConversationKeys, CtrlHeldWhileTheBoxOpensDoesNotCloseIt) {
  Conversation talk(3);
  Game& g = talk.g;
  // Ctrl is down from pass 0 to 9 and pressed anew at 12. Three lines show their end at once, so
  // what keeps the box open until then is that the key was held and not pressed again.
  talk.game.platform->queueKeys({{atPass(0), 29}, {atPass(10), 29 + 128}, {atPass(12), 29}});
  talk.passes(0, 10);
  EXPECT_EQ(g.textBoxOpen, 1);
  EXPECT_EQ(g.textAtEnd, 1);
  talk.passes(10, 12);
  EXPECT_EQ(g.textBoxOpen, 1);
  talk.passes(12, 13);
  EXPECT_EQ(g.textBoxOpen, 0);
}

TEST(ConversationKeys, ShortBoxClosesAtOnceAndDownDoesNothing) {
  Conversation talk(3);
  Game& g = talk.g;
  // Three lines fit into the box, so position 0 is already the end: Down held on passes 1 to 4
  // moves nothing, and neither does Up (72) on pass 6.
  talk.game.platform->queueKeys({{atPass(0), 29}, {atPass(1), 80}, {atPass(5), 80 + 128}, {atPass(6), 72},
                                 {atPass(7), 72 + 128}, {atPass(8), 29}});
  talk.passes(0, 8);
  EXPECT_EQ(g.textScroll, 0);
  EXPECT_EQ(g.textBoxOpen, 1);
  talk.passes(8, 9);
  EXPECT_EQ(g.textBoxOpen, 0);
}

TEST(ConversationKeys, UpScrollsBackButNotBelowZero) {
  Conversation talk(10);
  Game& g = talk.g;
  // Down acts on passes 1 to 10, one step each, which gives 10. Its release is never sent: Up
  // simply becomes the last code on pass 11, takes five steps by pass 16 and then stops at 0.
  talk.game.platform->queueKeys({{atPass(0), 29}, {atPass(1), 80}, {atPass(11), 72}, {atPass(30), 72 + 128}});
  talk.passes(0, 11);
  EXPECT_EQ(g.textScroll, 10);
  talk.passes(11, 16);
  EXPECT_EQ(g.textScroll, 5);
  talk.passes(16, 30);
  EXPECT_EQ(g.textScroll, 0);
}

TEST(ConversationKeys, CtrlWithNobodyInFrontStartsNoTalk) {
  Conversation talk(3);
  Game& g = talk.g;
  // Character 2 stands below, so the player now looks away from him.
  g.actors[0].direction = kUp;
  talk.game.platform->queueKeys({{atPass(0), 29}});
  talk.passes(0, 3);
  EXPECT_EQ(g.textBoxOpen, 0);
  EXPECT_EQ(view(g.actors[1].mode), "follow");
}

TEST(ConversationKeys, ClosingBeforeAnyTalkWritesTheSavedModeIntoThePlayer) {
  test::HeadlessGame game;
  Game& g = game.g();
  test::writeMinimalGame(game.dir, "textbox\r\nHi\r\ncloseTextbox\r\n");
  startUp(g, {});
  blankTextLines(g);
  // A marker that the closing has to overwrite.
  g.actors[0].mode = fixedText<6>("abcdef");
  game.platform->queueKeys({{atPass(1), 29}});
  mainLoopPass(g);
  ASSERT_EQ(g.textBoxOpen, 1);
  mainLoopPass(g);
  EXPECT_EQ(g.textBoxOpen, 0);
  // No talk has set talkPartner or savedMode, so they still hold their start values: slot 0, which
  // is the player, and six zero bytes.
  EXPECT_EQ(view(g.actors[0].mode), std::string(6, '\0'));
}

}  // namespace
}  // namespace qm
