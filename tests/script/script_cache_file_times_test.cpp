// Script edits the checked files see only through a change time or the bytes
// themselves: a rewrite of the same size with the old modification time put
// back, and stores through a shared memory map that move no file time.
#include <gtest/gtest.h>

#include <string>

#include "script/script_cache_fixture.h"
#include "script/script_runner.h"
#include "support/file_edits.h"
#include "support/temp_game.h"

namespace qm {
namespace {

using test::ScriptCacheTest;

TEST_F(ScriptCacheTest, AnEditedScriptTakesEffectOnTheNextRunAlsoAtTheSameSize) {
  game.dir.write("script\\mainscr.txt", "lokal (1)=1\r\n");
  runScript(g);
  EXPECT_EQ(g.lokal[1], 1);
  test::rewriteInPlace(real("mainscr.txt"), "lokal (1)=2\r\n");
  runScript(g);
  EXPECT_EQ(g.lokal[1], 2);
  test::rewriteInPlace(real("mainscr.txt"), "lokal (2)=3\r\nlokal (1)=4\r\n");
  runScript(g);
  EXPECT_EQ(g.lokal[1], 4);
  EXPECT_EQ(g.lokal[2], 3);
  // The same size again, and the old modification time put back.
  test::rewriteInPlaceKeepingModifiedTime(real("mainscr.txt"), "lokal (2)=5\r\nlokal (1)=6\r\n");
  runScript(g);
  EXPECT_EQ(g.lokal[1], 6);
  EXPECT_EQ(g.lokal[2], 5);
}

TEST_F(ScriptCacheTest, AScriptWrittenThroughASharedMapIsSeenWithinASecond) {
  game.dir.write("script\\mainscr.txt", "lokal (7)=0\r\n");
  test::SharedFileMap map(real("mainscr.txt"));
  map.store(10, "1");
  runScript(g);
  EXPECT_EQ(g.lokal[7], 1);
  // The page is written already: no file time moves, only the bytes tell.
  map.store(10, "2");
  for (int frame = 0; frame < VirtualClock::kFramesPerSecond; ++frame) {
    game.platform->waitForRetrace();
    runScript(g);
  }
  EXPECT_EQ(g.lokal[7], 2);
}

}  // namespace
}  // namespace qm
