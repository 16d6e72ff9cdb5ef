// A real editor as the client of quillmarsh-check --lsp: Neovim, headless,
// set up with the Lua file the tools ship, opening a script of the demo and
// receiving the diagnostics of a fault typed into its buffer.
#include <gtest/gtest.h>

#include "support/child_process.h"
#include "support/neovim_client.h"

namespace qm::test {
namespace {

namespace fs = std::filesystem;

TEST(CheckLspNeovim, ShowsTheDiagnosticsAndHoverOfAnUnsavedFault) {
  if (!onPath("nvim")) GTEST_SKIP() << "nvim (Debian's neovim) is not installed";
  const NeovimSession s = runNeovimClient(fs::path(QM_SOURCE_DIR) / "tools/check/quillmarsh-check.lua",
                                          fs::path(QM_BINARY_DIR) / "tools/check/quillmarsh-check");
  ASSERT_EQ(s.exitCode, 0) << s.received << s.err;
  EXPECT_NE(s.received.find("1 2 setxpos: no character chosen (setcharacter 1..16 first); line ignored\n"),
            std::string::npos)
      << s.received;
  EXPECT_NE(s.received.find("2 2 setnpc \"folow\""), std::string::npos) << s.received;
  EXPECT_NE(s.received.find("hover: `setnpc` (command), for example `setnpc follow`\n"), std::string::npos)
      << s.received;
  EXPECT_NE(s.received.find("filetype: quillmarsh\n"), std::string::npos) << s.received;
  EXPECT_TRUE(s.scriptUnchanged);
}

}  // namespace
}  // namespace qm::test
