// Runs from the prepared, checked script files: an unchanged file is run
// from what was kept, an edited one takes effect on the next run, a removed
// one ends the program as before, and a run sees what reading gives.
// Edits that keep the file times are in script_cache_file_times_test.cpp.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "core/fatal_error.h"
#include "script/prepared_script.h"
#include "script/script_cache_fixture.h"
#include "script/script_runner.h"
#include "support/file_edits.h"
#include "support/linux_only.h"
#include "support/temp_game.h"

namespace qm {
namespace {

namespace fs = std::filesystem;

using test::ScriptCacheTest;

TEST_F(ScriptCacheTest, AnUnchangedScriptIsRunFromItsPreparedLines) {
  game.dir.write("script\\mainscr.txt", "lokal (1)=1\r\n");
  runScript(g);
  // Holding the pointer keeps the first prepared script alive, so a newly prepared one could not
  // sit at the same address and pass for it in the last check.
  const std::shared_ptr<const PreparedScript> kept = g.run.preparedScripts.at("mainscr.txt");
  // Without this reset the value 1 would still be there from the first run, and the check below
  // would pass even if the second run did nothing.
  g.lokal[1] = 0;
  runScript(g);
  EXPECT_EQ(g.lokal[1], 1);
  EXPECT_EQ(g.run.preparedScripts.at("mainscr.txt"), kept);
}

TEST_F(ScriptCacheTest, ARemovedScriptEndsTheProgramAsBefore) {
  game.dir.write("script\\mainscr.txt", "lokal (1)=1\r\n");
  runScript(g);
  // The first run has already prepared the script, so the failure expected now shows that kept
  // lines do not stand in for a file that is gone.
  fs::remove(real("mainscr.txt"));
  try {
    runScript(g);
    FAIL() << "ran a removed script";
  } catch (const FatalError& e) {
    EXPECT_EQ(e.kind(), ErrorKind::FileNotFound);
    EXPECT_NE(std::string(e.what()).find("script\\mainscr.txt"), std::string::npos) << e.what();
  }
  // The slot must be closed even though the run was left through an exception.
  EXPECT_FALSE(g.scriptFiles[0].open);
}

TEST_F(ScriptCacheTest, ASwitchedScriptEditedMidGameIsReadAgain) {
  game.dir.write("script\\mainscr.txt", "switchscript (inn.txt)\r\nlokal (3)=1\r\n");
  game.dir.write("script\\inn.txt", "lokal (2)=1\r\n");
  runScript(g);
  EXPECT_EQ(g.lokal[2], 1);
  // This run finds inn.txt unchanged; only after it is the file edited, so the third run has to
  // notice a change in a script reached through a switch, not in the main one.
  runScript(g);
  test::rewriteInPlace(real("inn.txt"), "lokal (2)=7\r\n");
  runScript(g);
  EXPECT_EQ(g.lokal[2], 7);
  EXPECT_EQ(g.lokal[3], 1);
  EXPECT_EQ(g.scriptName, "mainscr.txt");
}

TEST_F(ScriptCacheTest, SwitchingThroughTwelveScriptsKeepsAtMostEightPrepared) {
  for (int i = 1; i <= 12; ++i)
    game.dir.write("script\\s" + std::to_string(i) + ".txt", "lokal (1)=" + std::to_string(i) + "\r\n");
  // With at most eight of twelve kept, some scripts of the first round are gone when the second
  // comes back to them. They must then be prepared again and still give their own number.
  for (int round = 0; round < 2; ++round)
    for (int i = 1; i <= 12; ++i) {
      g.scriptName = g.mainScriptName = "s" + std::to_string(i) + ".txt";
      runScript(g);
      EXPECT_EQ(g.lokal[1], i);
      EXPECT_LE(g.run.preparedScripts.size(), 8u) << "after s" << i << ".txt";
    }
}

TEST_F(ScriptCacheTest, AScriptFolderSwappedForALinkOutsideEndsTheRunWithinASecondAsAFreshStartWould) {
  QM_LINUX_ONLY("links the test makes");
  game.dir.write("script\\mainscr.txt", "lokal (7)=1\r\n");
  runScript(g);
  const test::TempGameDir outside;
  // The files keep their content and stay reachable under the same path. What changes is that the
  // path now leads through a link to a place outside the game folder.
  fs::rename(game.dir.real("script"), outside.path() / "script");
  fs::create_directory_symlink(outside.path() / "script", game.dir.real("script"));
  // Gives the message of the fatal error, or an empty string when the run ended normally; the loop
  // below uses the empty string to go on.
  const auto refusal = [](Game& state) {
    try {
      runScript(state);
    } catch (const FatalError& e) {
      return std::string(e.what());
    }
    return std::string();
  };
  // A second game on the same folder has kept nothing from before the swap, so its refusal is the
  // message the running game has to arrive at.
  HeadlessPlatform freshPlatform(GameFiles(game.dir.path()), 1);
  Game fresh;
  fresh.run.platform = &freshPlatform;
  setStartValues(fresh, {});
  const std::string refused = refusal(fresh);
  EXPECT_NE(refused.find("link leading outside the game folder refused"), std::string::npos) << refused;
  std::string running;
  // The running game may still use what it kept for some frames, but has to refuse before a
  // second's worth of them is over. The loop ends at the first refusal.
  for (int frame = 0; frame < VirtualClock::kFramesPerSecond && running.empty(); ++frame) {
    game.platform->waitForRetrace();
    running = refusal(g);
  }
  EXPECT_EQ(running, refused);
}

TEST_F(ScriptCacheTest, AScriptOfManyThousandLinesIsRunFromItsPreparedLines) {
  std::string text;
  for (int i = 0; i < 30000; ++i) {
    // Three lines make one block, 10,000 blocks in all. Since 15000 divides by 3, the text box
    // lands inside a block, between its condition and its lokal line.
    text += i % 3 == 0 ? "iflokal (1)=0\r\n" : i % 3 == 1 ? "lokal (5)=9\r\n" : "end\r\n";
    // A text box half-way: the walk goes on after the lines it took.
    if (i == 15000) text += "lokal (6)=1\r\ntextbox\r\nrem, Mid\r\nclosetextbox\r\nlokal (6)=2\r\n";
  }
  // The comma splits the middle line into two fields, so "Second" is expected in textLines[1]. The
  // settile after the box shows that the walk goes on behind it.
  text += "textbox\r\nFirst, Second\r\nclosetextbox\r\nsettile (1;2;0;5)\r\n";
  game.dir.write("script\\mainscr.txt", text);
  runScript(g);
  const PreparedScript& prepared = *g.run.preparedScripts.at("mainscr.txt");
  ASSERT_FALSE(prepared.lines.empty());
  EXPECT_EQ(prepared.lines.back().end, text.size());
  EXPECT_EQ(g.lokal[5], 9);
  EXPECT_EQ(g.lokal[6], 2);
  EXPECT_EQ(g.textBoxOpen, 1);
  EXPECT_EQ(view(g.textLines[1]).substr(0, 6), "Second");
  EXPECT_EQ(g.tileMap.at(1, 2, 0), 5);
  EXPECT_EQ(g.scriptFiles[0].position, text.size());
}

}  // namespace
}  // namespace qm
