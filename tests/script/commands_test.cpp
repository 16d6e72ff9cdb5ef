/*
 * Runs script lines through executeCommand and checks the game state they leave and whether
 * anything was told on stderr. Tables of cases go through runCases, which prepares a new game,
 * runs one line and applies the case's check. Two tests stand apart: one compares the parsed form
 * of lokal with that of iflokal, the other expects fatal errors from picture names.
 */
#include "script/commands.h"

#include <gtest/gtest.h>

#include <functional>

#include "core/fatal_error.h"
#include "script/conditions.h"
#include "support/temp_game.h"

namespace qm {
namespace {

// The line runs between given and check. A check may take const GameState& when the state is
// enough, or const Game& when it also needs the platform clock.
struct Case {
  const char* line;
  std::function<void(Game&)> given;
  std::function<void(const Game&)> check;
  bool reported = false;  // whether the line is told as faulty
};

constexpr bool kReported = true;

void none(Game&) {}

// Character 2 (actor 1) is the current character unless a case says otherwise.
void runCases(const std::vector<Case>& cases) {
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    // A new game for each case keeps one line's writes out of the next case, so the checks can
    // rely on starting values such as tileX 16.
    test::HeadlessGame game;
    Game& g = game.g();
    // Set before given runs, so that a case can replace it. currentActor counts from one and the
    // actors array from zero.
    g.currentActor = 2;
    c.given(g);
    testing::internal::CaptureStderr();
    executeCommand(g, c.line);
    const std::string told = testing::internal::GetCapturedStderr();
    c.check(g);
    // Works both ways: a faulty line must be told, and an accepted or unknown one must stay
    // silent.
    EXPECT_EQ(!told.empty(), c.reported) << told;
  }
}

TEST(Commands, SingleValueArguments) {
  // Halves round to the even neighbour: 12.5 gives 12, 13.5 gives 14 and -2.5 gives -2. A missing
  // or unreadable number counts as 0 without a message, while a refused number leaves the old
  // value. The starting tileX is 16, so 16 after setxpos5 or unknown 1 means that no command ran.
  runCases({
      {"setxpos 12.5", none, [](const GameState& g) { EXPECT_EQ(g.actors[1].tileX, 12); }},
      {"setxpos 13.5", none, [](const GameState& g) { EXPECT_EQ(g.actors[1].tileX, 14); }},
      {"setxpos abc", none, [](const GameState& g) { EXPECT_EQ(g.actors[1].tileX, 0); }},
      {"setxpos", none, [](const GameState& g) { EXPECT_EQ(g.actors[1].tileX, 0); }},
      {"setxpos5", none, [](const GameState& g) { EXPECT_EQ(g.actors[1].tileX, 16); }},
      {"setypos -2.5", none, [](const GameState& g) { EXPECT_EQ(g.actors[1].tileY, -2); }},
      {"setspeed 3", none, [](const GameState& g) { EXPECT_EQ(g.actors[1].speed, 3); }},
      {"setspeed 16", none, [](const GameState& g) { EXPECT_EQ(g.actors[1].speed, 16); }},
      {"setspeed 17", [](Game& g) { g.actors[1].speed = 2; },
       [](const GameState& g) { EXPECT_EQ(g.actors[1].speed, 2) << "a step longer than a tile is refused"; },
       kReported},
      {"setdirection 2", none, [](const GameState& g) { EXPECT_EQ(g.actors[1].direction, 2); }},
      {"setdir 3", none, [](const GameState& g) { EXPECT_EQ(g.actors[1].direction, 3); }},
      {"setdirection 4", none, [](const GameState& g) { EXPECT_EQ(g.actors[1].direction, 0); }, kReported},
      {"setymove -4", none, [](const GameState& g) { EXPECT_EQ(g.actors[1].moveY, -4); }},
      {"setxmove 5)", none, [](const GameState& g) { EXPECT_EQ(g.actors[1].moveX, 5); }},
      {"setcharacter 3.5", none, [](const GameState& g) { EXPECT_EQ(g.currentActor, 4); }},
      {"setcharacter 0", none, [](const GameState& g) { EXPECT_EQ(g.currentActor, 0); }},
      {"setxpos 7", [](Game& g) { g.currentActor = 0; },
       [](const GameState& g) {
         // Character 0 stands for no actor, so the whole array is searched: the 7 must not land on
         // some other actor either.
         for (const Actor& a : g.actors) EXPECT_NE(a.tileX, 7);
       }, kReported},
      {"setxpos 40000", none, [](const GameState& g) { EXPECT_EQ(g.actors[1].tileX, 16); }, kReported},
      {"unknown 1", none, [](const GameState& g) { EXPECT_EQ(g.actors[1].tileX, 16); }},
  });
}

TEST(Commands, MoveToACell) {
  // The move is the distance in pixels, 16 to a cell, less the offset already walked. From cell 10
  // and offset 4, cell 12 gives 2 * 16 - 4 = 28 and cell 9 gives -16 - 4 = -20. The target is not
  // rounded first: 10.5 gives 8 - 4 = 4. Cell 9999 would need a move beyond 16 bits and leaves
  // moveY at 0.
  auto at = [](Game& g) {
    g.actors[1].tileY = 10;
    g.actors[1].pixelY = 4;
    g.actors[1].tileX = 3;
    g.actors[1].pixelX = 15;
  };
  runCases({
      {"setymovepos 12", at, [](const GameState& g) { EXPECT_EQ(g.actors[1].moveY, 28); }},
      {"setymovepos 9", at, [](const GameState& g) { EXPECT_EQ(g.actors[1].moveY, -20); }},
      {"setymovepos 10.5", at, [](const GameState& g) { EXPECT_EQ(g.actors[1].moveY, 4); }},
      {"setxmovepos 5", at, [](const GameState& g) { EXPECT_EQ(g.actors[1].moveX, 17); }},
      {"setymovepos 9999", at, [](const GameState& g) { EXPECT_EQ(g.actors[1].moveY, 0); }, kReported},
  });
}

TEST(Commands, Settile) {
  // Nines in all four layers show which layer a line wrote to and that a refused line wrote
  // nothing there.
  auto nines = [](Game& g) {
    for (int layer = 0; layer < 4; ++layer) g.tileMap.at(5, 6, layer) = 9;
  };
  // The order is column, row, layer, tile. Columns and rows may lie one outside the 0 to 99 map,
  // as -1 and 100 do, but 101, layer 4 and tile 256 are refused, not clamped. A line with too few
  // separators is told and still acts: layer and tile count as 0, so layer 0 of the cell is
  // cleared.
  runCases({
      {"settile (5;6;1)", nines, [](const GameState& g) {
         EXPECT_EQ(g.tileMap.at(5, 6, 0), 0);
         EXPECT_EQ(g.tileMap.at(5, 6, 1), 9);
       }, kReported},
      {"settile (1;2;3;4;9)", none, [](const GameState& g) { EXPECT_EQ(g.tileMap.at(1, 2, 3), 4); }},
      {"settile (-1;100;2;255)", none, [](const GameState& g) { EXPECT_EQ(g.tileMap.at(-1, 100, 2), 255); }},
      {"settile (5;6;2;7;)", nines, [](const GameState& g) { EXPECT_EQ(g.tileMap.at(5, 6, 2), 7); }},
      {"settile (5;6;2;", nines, [](const GameState& g) {  // the last ";" is not scanned
         // Layer 0 is cleared although the line names layer 2, because the numbers after the row
         // are not taken.
         EXPECT_EQ(g.tileMap.at(5, 6, 0), 0);
         EXPECT_EQ(g.tileMap.at(5, 6, 2), 9);
       }, kReported},
      {"settile 1;2;3;4", none, [](const GameState& g) { EXPECT_EQ(g.tileMap.at(0, 2, 3), 4); }},
      {"settile (", nines, [](const GameState& g) { EXPECT_EQ(g.tileMap.at(0, 0, 0), 0); }, kReported},
      {"settile (5;6;4;1)", nines, [](const GameState& g) { EXPECT_EQ(g.tileMap.at(5, 6, 3), 9); }, kReported},
      {"settile (5;101;0;1)", none, [](const GameState& g) { EXPECT_EQ(g.tileMap.at(5, 100, 0), 0); }, kReported},
      {"settile (5;6;0;256)", nines, [](const GameState& g) { EXPECT_EQ(g.tileMap.at(5, 6, 0), 9); }, kReported},
  });
}

TEST(Commands, Lokal) {
  runCases({
      {"lokal (7)=12", none, [](const GameState& g) { EXPECT_EQ(g.lokal[7], 12); }},
      {"lokal (7) =12", none, [](const GameState& g) { EXPECT_EQ(g.lokal[7], 0); }, kReported},
      {"lokal (7)=2.5", none, [](const GameState& g) { EXPECT_EQ(g.lokal[7], 2); }},
      {"lokal (1)=5(2)=6", none, [](const GameState& g) {
         // The index comes from the first bracket and the value from behind the last equals sign,
         // so cell 1 gets 6 and cell 2 nothing.
         EXPECT_EQ(g.lokal[1], 6);
         EXPECT_EQ(g.lokal[2], 0);
       }},
      {"lokal (99)=255", none, [](const GameState& g) { EXPECT_EQ(g.lokal[99], 255); }},
      {"lokal (100)=1", none, [](const GameState& g) {
         // Cell 99 is the last one. The whole array is checked, so an index of 100 that was
         // wrapped or clamped would show up.
         for (uint8_t v : g.lokal) EXPECT_EQ(v, 0);
       }, kReported},
      {"lokal (1)=-1", none, [](const GameState& g) { EXPECT_EQ(g.lokal[1], 0); }, kReported},
  });
}

// The command and the if-line read "(n)=v" alike and tell the same problems,
// every number outside 16 bits among them.
TEST(Commands, LokalReadsItsArgumentsAsIflokalDoes) {
  for (const char* arguments : {" (7)=12", " (7) =12", " (99999)=99999", " (99999)=2", " (100)=1", " (1)=-1", " (1)=5(2)=6"}) {
    SCOPED_TRACE(arguments);
    const ParsedLine command = parseCommand(std::string("lokal") + arguments);
    const ParsedLine condition = parseCondition(std::string("iflokal") + arguments);
    EXPECT_EQ(command.usable, condition.usable);
    EXPECT_EQ(command.numbers, condition.numbers);
    // Must stop the test when the sizes differ, since the loop below indexes both lists. The
    // messages are compared only up to their first semicolon, with "if" put before the command's
    // so that the two names match.
    ASSERT_EQ(command.problems.size(), condition.problems.size());
    for (size_t i = 0; i < command.problems.size(); ++i)
      EXPECT_EQ("if" + command.problems[i].substr(0, command.problems[i].find(';')),
                condition.problems[i].substr(0, condition.problems[i].find(';')));
  }
  // Both numbers are outside 16 bits and each gets its own problem; the first does not hide the
  // second.
  EXPECT_EQ(parseCommand("lokal (99999)=-99999").problems.size(), 2u);
}

TEST(Commands, Switches) {
  // The switchonkeyboard and switchoffghostmode cases start from the opposite value, so a command
  // that does nothing fails them.
  runCases({
      {"switchoffkeyboard", none, [](const GameState& g) { EXPECT_EQ(g.keyboardEnabled, 0); }},
      {"switchonkeyboard", [](Game& g) { g.keyboardEnabled = 0; },
       [](const GameState& g) { EXPECT_EQ(g.keyboardEnabled, 1); }},
      {"switchonghostmode", none, [](const GameState& g) { EXPECT_EQ(g.ghostMode, 1); }},
      {"switchoffghostmode", [](Game& g) { g.ghostMode = 1; },
       [](const GameState& g) { EXPECT_EQ(g.ghostMode, 0); }},
  });
}

TEST(Commands, FramesAndWalkingFrames) {
  // clipFrameCount is both the number of stored steps and the index of the next one. In clipTable
  // and walkFrames the step or slot comes first and the actor second. Walking slot 11 is accepted
  // and 12 refused.
  runCases({
      {"setframe 3 at 1.5", none, [](const GameState& g) {
         EXPECT_EQ(g.clipTable[0][1].frame, 3);
         EXPECT_EQ(g.clipTable[0][1].time, 1.5);
         EXPECT_EQ(g.actors[1].clipFrameCount, 1);
       }},
      {"setframe 3 at 99.125", none, [](const GameState& g) { EXPECT_EQ(g.clipTable[0][1].time, 99.125); }},
      {"setframe 3 at 100.125", none, [](const GameState& g) { EXPECT_EQ(g.actors[1].clipFrameCount, 0); }, kReported},
      {"setframe 7 at 2", [](Game& g) { g.actors[1].clipFrameCount = 99; }, [](const GameState& g) {
         // With 99 steps stored the new one goes to index 99 and fills the table; the next case
         // starts at 100 and must be refused.
         EXPECT_EQ(g.clipTable[99][1].frame, 7);
         EXPECT_EQ(g.actors[1].clipFrameCount, 100);
       }},
      {"setframe 7 at 2", [](Game& g) { g.actors[1].clipFrameCount = 100; },
       [](const GameState& g) { EXPECT_EQ(g.actors[1].clipFrameCount, 100); }, kReported},
      {"setframe 256 at 2", none, [](const GameState& g) { EXPECT_EQ(g.actors[1].clipFrameCount, 0); }, kReported},
      {"setframe", none, [](const GameState& g) { EXPECT_EQ(g.actors[1].clipFrameCount, 0); }, kReported},
      {"setwalkingframe 20 at 11", none, [](const GameState& g) { EXPECT_EQ(g.walkFrames[11][1], 20); }},
      {"setwalkingframe 20 at 1234567890.12", none, [](const GameState& g) {
         for (const auto& slot : g.walkFrames) EXPECT_NE(slot[1], 20);
       }, kReported},
      {"setwalkingframe 20 at 12345678901.12", none, [](const GameState& g) {  // "at" outside the window
         for (const auto& slot : g.walkFrames) EXPECT_NE(slot[1], 20);
       }, kReported},
      {"setwalkingframe 20 at 12", none, [](const GameState& g) {
         for (const auto& slot : g.walkFrames) EXPECT_NE(slot[1], 20);
       }, kReported},
      {"clearframebuffer", [](Game& g) { g.actors[1].clipFrameCount = 5; }, [](const GameState& g) {
         EXPECT_EQ(g.actors[1].clipFrameCount, 0);
         for (const auto& step : g.clipTable) {
           // Clearing marks this actor's steps with frame 255 and time 0, while the neighbouring
           // actor's column keeps its 0.
           EXPECT_EQ(step[1].frame, 255);
           EXPECT_EQ(step[1].time, 0.0);
           EXPECT_EQ(step[0].frame, 0);
         }
       }},
  });
}

TEST(Commands, SetnpcPadsOrCutsToSix) {
  // The mode is six characters wide: shorter names are padded with blanks, longer ones cut. With
  // talkPartner at 1 the new mode goes to savedMode, but talkTarget at 1 leaves savedMode at its
  // six NUL bytes. Those are built with a count because a plain literal would end at the first
  // NUL.
  runCases({
      {"setnpc ghost", none, [](const GameState& g) { EXPECT_EQ(view(g.actors[1].mode), "ghost "); }},
      {"setnpc wanderer", none, [](const GameState& g) { EXPECT_EQ(view(g.actors[1].mode), "wander"); }},
      {"setnpc", none, [](const GameState& g) { EXPECT_EQ(view(g.actors[1].mode), "      "); }},
      {"setnpc follow", [](Game& g) { g.talkPartner = 1; },
       [](const GameState& g) { EXPECT_EQ(view(g.savedMode), "follow"); }},
      {"setnpc follow", [](Game& g) { g.talkTarget = 1; },
       [](const GameState& g) { EXPECT_EQ(view(g.savedMode), std::string(6, '\0')); }},
  });
}

TEST(Commands, StartclipRoundsTenTimesTheTime) {
  // 2.25 gives 22.5, rounded to the even 22. The command returns only when the clip is over, after
  // one frame more than its length, here 23. Zero and negative lengths still take one frame. 4000
  // would give 40000, beyond 16 bits, and is refused before a frame passes.
  runCases({
      {"startclip 2.25", none, [](const Game& g) {
         EXPECT_EQ(g.clipLength, 22);
         EXPECT_EQ(g.clipRunning, 0);
         EXPECT_EQ(g.run.platform->clock().frames(), 23u);
       }},
      {"startclip 0", none, [](const Game& g) { EXPECT_EQ(g.run.platform->clock().frames(), 1u); }},
      {"startclip -3", none, [](const Game& g) {
         EXPECT_EQ(g.clipLength, -30);
         EXPECT_EQ(g.run.platform->clock().frames(), 1u);
       }},
      {"startclip 4000", none, [](const Game& g) { EXPECT_EQ(g.run.platform->clock().frames(), 0u); }, kReported},
  });
}

TEST(Commands, PictureNamesLeavingTheGameFolderEndLikeAMissingFile) {
  test::HeadlessGame game;
  for (const char* line : {"displayimage ../../etc/passwd", "displayimage /x", "displayimage a\\\\b"}) {
    try {
      executeCommand(game.g(), line);
      // Reached only when the line did not throw. The third name holds two backslashes in a row
      // once the C++ escapes are read.
      ADD_FAILURE() << line;
    } catch (const FatalError& e) {
      // The kind is the same as for a missing file, so only the message text tells the two apart.
      EXPECT_EQ(e.kind(), ErrorKind::FileNotFound) << line;
      EXPECT_NE(std::string(e.what()).find("leave the game folder"), std::string::npos) << e.what();
    }
  }
}

}  // namespace
}  // namespace qm
