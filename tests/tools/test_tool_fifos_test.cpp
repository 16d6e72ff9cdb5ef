// quillmarsh-test on a tests/ folder holding links, a FIFO and names no
// terminal should see as they are.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "support/child_process.h"
#include "support/minimal_game.h"
#include "support/run_tool.h"
#include "support/temp_game.h"
#include "tools/game_tests_tool.h"

namespace qm::test {
namespace {

namespace fs = std::filesystem;

// The folder is a stranger's: names reach the terminal made printable,
// links, FIFOs and folders named NAME.keys are passed over, and --update
// never writes through a link or outside tests/.
TEST(GameTests, TakesTheFolderAsHostile) {
  TempGameDir dir, elsewhere;
  writeMinimalGame(dir);
  const fs::path tests = dir.path() / "tests";
  fs::create_directory(tests);
  const std::string name =
      "a\x9b"
      "31m\x1b[2Jb";
  writeText(tests / (name + ".keys"), "seed 1\n");
  writeText(tests / (name + ".expect"), "--frames = 5\nstate.\x1b[31m = 1\n");
  writeText(elsewhere.path() / "outside.keys", "seed 1\n");
  writeText(elsewhere.path() / "outside.expect", "--frames = 5\n");
  fs::create_symlink(elsewhere.path() / "outside.keys", tests / "link.keys");
  ASSERT_EQ(::mkfifo((tests / "fifo.keys").c_str(), 0600), 0);
  fs::create_directory(tests / "folder.keys");
  writeText(tests / "out.keys", "seed 1\n");
  writeText(tests / "in\\side.keys", "seed 1\n");
  fs::create_symlink(elsewhere.path() / "outside.expect", tests / "out.expect");

  const ToolRun run = testGame(dir.path());
  EXPECT_EQ(run.exitCode, 1);
  const std::string printed = run.out + run.err;
  EXPECT_EQ(printed.find('\x9b'), std::string::npos) << printed;
  EXPECT_EQ(printed.find('\x1b'), std::string::npos) << printed;
  EXPECT_TRUE(has(run.out, "FAIL a\\x9b31m\\x1b[2Jb\n  state.\\x1b[31m: no such field in the state dump\n")) << run.out;
  EXPECT_TRUE(has(run.out, "FAIL out\n")) << run.out;
  EXPECT_TRUE(has(run.out, "FAIL in\\side\n  a test's name cannot hold \"\\\"\n")) << run.out;
  EXPECT_TRUE(has(run.out, "quillmarsh-test: 3 tests, 3 failed\n")) << run.out;

  const ToolRun update = testGame(dir.path(), true);
  EXPECT_EQ(update.exitCode, 1) << update.out;
  EXPECT_EQ(readText(elsewhere.path() / "outside.expect"), "--frames = 5\n");
  EXPECT_TRUE(fs::is_symlink(tests / "out.expect"));
  EXPECT_EQ(regularFilesBelow(elsewhere.path()), (std::set<std::string>{"outside.expect", "outside.keys"}));

  // A tests/ that is a link to a folder elsewhere is not the game's own.
  TempGameDir linked;
  writeMinimalGame(linked);
  fs::create_directory_symlink(elsewhere.path(), linked.path() / "tests");
  for (const bool writes : {false, true}) {
    const ToolRun refused = testGame(linked.path(), writes);
    EXPECT_EQ(refused.exitCode, 2);
    EXPECT_TRUE(has(refused.err, "is not a folder of the game's own")) << refused.err;
  }
  EXPECT_EQ(regularFilesBelow(elsewhere.path()), (std::set<std::string>{"outside.expect", "outside.keys"}));
}

}  // namespace
}  // namespace qm::test
