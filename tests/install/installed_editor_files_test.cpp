// The editors' files the tools install: the grammar as in the repository,
// and Neovim set up with the installed Lua file starting the installed
// quillmarsh-check --lsp from PATH.
#include <gtest/gtest.h>

#include "installed_tree.h"
#include "support/child_process.h"
#include "support/neovim_client.h"

namespace qm::test {
namespace {

namespace fs = std::filesystem;

TEST(InstalledEditorFiles, TheGrammarIsThereAndNeovimChecksWithTheInstalledServer) {
  TempGameDir root;
  installBuild(root.path(), "tools");
  const fs::path share = root.path() / "usr/share/quillmarsh";
  EXPECT_EQ(readText(share / "quillmarsh-script.tmLanguage.json"),
            readText(fs::path(QM_SOURCE_DIR) / "tools/check/quillmarsh-script.tmLanguage.json"));
  if (!onPath("nvim")) GTEST_SKIP() << "nvim (Debian's neovim) is not installed";
  const NeovimSession s = runNeovimClient(share / "quillmarsh-check.lua", {}, root.path() / "usr/bin");
  ASSERT_EQ(s.exitCode, 0) << s.received << s.err;
  EXPECT_NE(s.received.find("1 2 setxpos: no character chosen"), std::string::npos) << s.received;
}

}  // namespace
}  // namespace qm::test
