// quillmarsh-check on a game folder holding a FIFO where a script should
// be: told at once, never waited on.
#include <sys/stat.h>

#include <gtest/gtest.h>

#include "support/minimal_game.h"
#include "support/run_tool.h"
#include "support/temp_game.h"
#include "tools/check_tool_path.h"

namespace qm::test {
namespace {

TEST(CheckTool, AFifoAmongTheScriptsIsReportedWithoutWaiting) {
  TempGameDir dir;
  writeMinimalGame(dir);
  ASSERT_EQ(::mkfifo(dir.real("script\\pipe.txt").c_str(), 0600), 0);
  ToolRun run = runTool(checkTool(), {"--game-dir", dir.path().string()});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_NE(run.out.find("script\\pipe.txt:1: error: file access error: script\\pipe.txt (not a regular file (a FIFO))\n"),
            std::string::npos)
      << run.out;
}

}  // namespace
}  // namespace qm::test
