// A real editor as the client of quillmarsh-check --lsp: Neovim, headless,
// set up with the Lua file the tools ship, opening a script of the demo and
// receiving the diagnostics of a fault typed into its buffer.
#include <gtest/gtest.h>

#include "support/child_process.h"
#include "support/run_tool.h"
#include "support/temp_game.h"

namespace qm::test {
namespace {

namespace fs = std::filesystem;

TEST(CheckLspNeovim, ShowsTheDiagnosticsAndHoverOfAnUnsavedFault) {
  if (!onPath("nvim")) GTEST_SKIP() << "nvim (Debian's neovim) is not installed";
  TempGameDir scratch;
  const fs::path game = scratch.path() / "game";
  fs::copy(fs::path(QM_SOURCE_DIR) / "game", game, fs::copy_options::recursive);
  const fs::path script = game / "script" / "mainscr.txt";
  const std::string onDisk = readText(script);
  const fs::path out = scratch.path() / "received.txt";
  const std::string home = (scratch.path() / "home").string();
  const ToolRun run = runTool(
      "timeout", {"30", "nvim", "--headless", "--clean", "-u", (fs::path(QM_TESTS_DIR) / "tools/neovim_lsp_client.lua").string()},
      {{"QM_LSP_OUT", out.string()},
       {"QM_CHECK", (fs::path(QM_BINARY_DIR) / "tools/check/quillmarsh-check").string()},
       {"QM_NVIM_SETUP", (fs::path(QM_SOURCE_DIR) / "tools/check/quillmarsh-check.lua").string()},
       {"QM_SCRIPT", script.string()},
       {"HOME", home},
       {"XDG_CONFIG_HOME", home},
       {"XDG_DATA_HOME", home},
       {"XDG_STATE_HOME", home},
       {"XDG_CACHE_HOME", home}},
      scratch.path());
  const std::string received = readText(out);
  ASSERT_EQ(run.exitCode, 0) << received << run.err;
  EXPECT_NE(received.find("1 2 setxpos: no character chosen (setcharacter 1..16 first); line ignored\n"),
            std::string::npos)
      << received;
  EXPECT_NE(received.find("2 2 setnpc \"folow\""), std::string::npos) << received;
  EXPECT_NE(received.find("hover: `setnpc` (command), for example `setnpc follow`\n"), std::string::npos) << received;
  EXPECT_NE(received.find("filetype: quillmarsh\n"), std::string::npos) << received;
  EXPECT_EQ(readText(script), onDisk);  // the fault was never saved
}

}  // namespace
}  // namespace qm::test
