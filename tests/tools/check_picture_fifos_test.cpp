// quillmarsh-check on pictures that are a FIFO or far too large, and on a
// name the shell must quote: told at once, never waited on or read whole.
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <filesystem>

#include "support/minimal_game.h"
#include "support/run_tool.h"
#include "support/temp_game.h"
#include "tools/check_tool_path.h"
#include "tools/title_bmps.h"

namespace qm::test {
namespace {

namespace fs = std::filesystem;

// Exit code, stdout and stderr come back together in the ToolRun.
ToolRun check(const TempGameDir& dir) { return runTool(checkTool(), {"--game-dir", dir.path().string()}); }

TEST(CheckPictures, FilesThatAreNoPicturesAreToldWithoutWaitingOrReadingThem) {
  TempGameDir dir;
  writeMinimalGame(dir, "displayimage huge\r\ndisplayimage it's\r\n");
  fs::remove(dir.real("tiles\\title.bmp"));
  // The ordinary title must be gone first, since mkfifo fails on a name that exists. No process
  // ever opens this FIFO for writing, so a plain blocking open for reading would hang the checker
  // here.
  ASSERT_EQ(::mkfifo((dir.path() / "tiles/title.bmp").c_str(), 0600), 0);
  dir.write("tiles\\huge.bmp", plainBmp());
  // 2u << 20 is 2097152 bytes, twice the 1048576 limit the finding quotes; resize_file fills the
  // added part with zeros.
  fs::resize_file(dir.real("tiles\\huge.bmp"), 2u << 20);
  dir.write("tiles\\it's.bmp", topDown(plainBmp()));
  const ToolRun run = check(dir);
  EXPECT_EQ(run.exitCode, 1);
  // Nothing can escape a quote inside single quotes, so the string is closed, \' is added and a
  // new one opened: it's.bmp becomes 'it'\''s.bmp'.
  const std::string quoted = "'" + (dir.path() / "tiles/it").string() + "'\\''s.bmp'";
  // The whole output is compared, so the order counts too: the script findings by line, then the
  // title.
  EXPECT_EQ(run.out,
            "script\\mainscr.txt:1: error: displayimage: tiles\\huge.bmp: file access error: tiles\\huge.bmp (2097152 "
            "bytes, more than the 1048576 this file may hold), so the game ends when this line runs\n"
            "script\\mainscr.txt:2: warning: displayimage: tiles\\it's.bmp: stored top row first (a negative height); "
            "the engine draws only pictures stored bottom row first, so the picture is not shown: the screen keeps "
            "what it showed, in the picture's colours, while the game waits for a key; mend it, keeping its colours, "
            "with: quillmarsh-bmp " + quoted + " " + quoted + " --palette " + quoted + "\n"
            "tiles\\title.bmp:1: error: file access error: tiles\\title.bmp (not a regular file (a FIFO)), so the "
            "game ends at start-up\n");
}

}  // namespace
}  // namespace qm::test
