// quillmarsh-new on a disk too small for the game, mounted privately.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

#include "support/run_tool.h"
#include "support/temp_game.h"
#include "tools/new_tool_fixture.h"

namespace qm::test {
namespace {

namespace fs = std::filesystem;

// A disk that fills up on the way: the tool says so and leaves nothing of
// the game behind, so that the same command works once there is room.
TEST_F(NewTool, AFullDiskLeavesNoPartOfTheGame) {
  if (::geteuid() != 0) GTEST_SKIP() << "mounting a small disk needs root (CI runs as root)";
  const fs::path disk = dir.path() / "disk";
  fs::create_directory(disk);
  const std::string tool = (fs::path(QM_BINARY_DIR) / "tools/new/quillmarsh-new").string();
  const std::string script = "mount -t tmpfs -o size=300k tmpfs \"$1\" || exit 9\n"
                             "mkdir \"$1/empty\"\n"
                             "\"$2\" \"$1/new/game\"; echo \"new: $?\"\n"
                             "\"$2\" \"$1/empty\"; echo \"empty: $?\"\n"
                             "find \"$1\" | sort\n";
  const ToolRun r = runTool("unshare", {"-m", "sh", "-c", script, "sh", disk.string(), tool});
  ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
  EXPECT_EQ(r.out, "new: 1\nempty: 1\n" + disk.string() + "\n" + disk.string() + "/empty\n") << r.err;
  EXPECT_NE(r.err.find("No space left on device"), std::string::npos) << r.err;
}

}  // namespace
}  // namespace qm::test
