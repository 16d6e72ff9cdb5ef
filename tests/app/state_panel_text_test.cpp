// The state panel's lines, composed from the game state.
#include "app/state_panel_text.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "script/script_runner.h"
#include "support/temp_game.h"

namespace qm {
namespace {

// rfind with position 0 matches only at the start of a line, and the first match wins. A missing
// line gives a readable text instead of an empty one, which a test can also expect on purpose.
std::string lineStarting(const std::vector<std::string>& lines, const std::string& start) {
  for (const std::string& line : lines)
    if (line.rfind(start, 0) == 0) return line;
  return "(no line starting \"" + start + "\")";
}

struct PanelText : ::testing::Test {
  test::HeadlessGame game;
  Game& g = game.g();
  // Composes the panel anew at every call, so a test may change `g` and ask again without any
  // refresh in between.
  std::string line(const std::string& start) { return lineStarting(statePanelLines(g), start); }
};

TEST_F(PanelText, NamesOnlyTheScriptVariablesThatAreNotZero) {
  EXPECT_EQ(line("lokal"), "lokal      all 0");
  g.lokal[3] = 7;
  g.lokal[99] = 255;
  EXPECT_EQ(line("lokal"), "lokal      (3)=7 (99)=255");
  // This overwrites the 7 in entry 3, while entry 99 keeps its 255. Eleven entries are now
  // non-zero: eight fit on the first line and three go to a second.
  for (size_t n = 0; n < 10; ++n) g.lokal[n] = 1;
  const std::vector<std::string> lines = statePanelLines(g);
  // line() would return only the first line; the iterator is needed to reach the continuation
  // after it, which has blanks in place of the label.
  const auto first = std::find_if(lines.begin(), lines.end(), [](const std::string& l) { return l.rfind("lokal", 0) == 0; });
  ASSERT_NE(first, lines.end());
  EXPECT_EQ(*first, "lokal      (0)=1 (1)=1 (2)=1 (3)=1 (4)=1 (5)=1 (6)=1 (7)=1");
  EXPECT_EQ(*(first + 1), "           (8)=1 (9)=1 (99)=255");
}

TEST_F(PanelText, TellsWhetherTheScriptRunsOrWaits) {
  EXPECT_EQ(line("script"), "script     running (mainscr.txt)");
  g.textBoxOpen = 1;
  EXPECT_EQ(line("script"), "script     suspended (text box open)");
  g.textBoxOpen = 0;
  // The panel is drawn at every frame, those of a clip playing inside a script line too.
  game.dir.write("script\\mainscr.txt", "lokal (1)=1\r\nstartclip 0.1\r\n");
  std::string duringClip;
  game.platform->setFrameObserver([&] { duringClip = line("script"); });
  runScript(g);
  // The observer holds a reference to the local `duringClip`, so it is taken off before that
  // string goes away.
  game.platform->setFrameObserver(nullptr);
  EXPECT_EQ(duringClip, "script     in a run, at script\\mainscr.txt:2");
  // The text box is open as well, but editor mode takes precedence in the line.
  g.textBoxOpen = 1;
  g.editorMode = 1;
  EXPECT_EQ(line("script"), "script     off (editor)");
  g.blockDepth = -2;
  g.scriptExecuting = 0;
  EXPECT_EQ(line("blockDepth"), "blockDepth -2  scriptExecuting 0");
}

TEST_F(PanelText, ShowsTheOpenTextBoxTheTalkAndThePlayer) {
  EXPECT_EQ(line("text box"), "text box   closed");
  g.textBoxOpen = 1;
  g.textScroll = 16;
  g.textAtEnd = 1;
  // All lines are blanked first, so only 0 and 2 hold text. The count is 3 because the blank line
  // between them is included.
  for (auto& l : g.textLines) l = fixedText<32>("");
  g.textLines[0] = fixedText<32>("Hello, traveller");
  g.textLines[2] = fixedText<32>("Bye");
  EXPECT_EQ(line("text box"), "text box   open, 3 lines, scroll 16, at end: \"Hello, traveller\"");
  EXPECT_EQ(line("talkTarget"), "talkTarget none  talkPartner character 1") << "nobody to talk to; the player";
  g.talkTarget = 2;
  g.talkPartner = 1;
  EXPECT_EQ(line("talkTarget"), "talkTarget character 3  talkPartner character 2") << "counted as scripts count";
  // The pixel position is tile * 16 plus the offset within the tile: 12 * 16 + 4 = 196 and 7 * 16
  // + 15 = 127.
  g.actors[0].tileX = 12;
  g.actors[0].pixelX = 4;
  g.actors[0].tileY = 7;
  g.actors[0].pixelY = 15;
  EXPECT_EQ(line("player"), "player     tile 12;7  pixel 196;127");
}

TEST_F(PanelText, ListsEachCharacterInUseWithItsModeAndPlace) {
  // Index 2 is listed as character 3, as indices are shown plus one, and its moveX appears in the
  // -3;0 column.
  g.actors[2].moveX = -3;
  g.actors[2].direction = kLeft;
  const std::vector<std::string> lines = statePanelLines(g);
  EXPECT_EQ(lineStarting(lines, "  3 "), "  3        \"circle\"  26;18    -3;0     left");
  EXPECT_EQ(lineStarting(lines, "  1 "), "  1        \"\"        2;6      0;0      down");
  EXPECT_EQ(lineStarting(lines, "  6 "), "(no line starting \"  6 \")");  // beyond actorCount
}

TEST_F(PanelText, ShowsTheClock) {
  g.clockHour = 14;
  g.hoursPerDay = 20;
  g.clockMinute = 1;
  g.minutesPerHour = 2;
  g.tickCounter = 123;
  g.dayNightState = 'n';
  EXPECT_EQ(line("clock"), "clock      hour 14/20, minute 1/2, tick 123, night");
}

}  // namespace
}  // namespace qm
