// quillmarsh-check on a hostile script of very deeply nested if-lines: it
// gives its findings within a small memory, from the command line and as
// the language server alike.
#include <gtest/gtest.h>

#include <string>

#include "support/linux_only.h"
#include "support/minimal_game.h"
#include "support/run_tool.h"
#include "support/temp_game.h"
#include "tools/lsp_session.h"

namespace qm::test {
namespace {

namespace fs = std::filesystem;

constexpr int kDepth = 80'000;

// The sanitizer reserves its shadow memory up front, far beyond any limit.
#if defined(__SANITIZE_ADDRESS__)
constexpr size_t kMemoryLimit = 0;
#else
constexpr size_t kMemoryLimit = size_t{512} << 20;
#endif

// Two text boxes of one rule inside all the blocks: the second writes over the first.
std::string deeplyNestedScript() {
  std::string text;
  for (int i = 0; i < kDepth; ++i) text += "iflokal (1)=1\r\n";
  text += "textbox\r\nHi.\r\nclosetextbox\r\ntextbox\r\nHo.\r\nclosetextbox\r\n";
  for (int i = 0; i < kDepth; ++i) text += "end\r\n";
  return text;
}

const std::string kOverwrite = "this textbox can open in the same run as the one on line " + std::to_string(kDepth + 1);

TEST(CheckDeepNesting, TheCommandLineGivesItsFindingsWithinTheMemoryLimit) {
  QM_LINUX_ONLY("the program run through sh with a memory limit");
  TempGameDir dir;
  writeMinimalGame(dir, deeplyNestedScript());
  const std::string tool = (fs::path(QM_BINARY_DIR) / "tools/check/quillmarsh-check").string();
  const ToolRun run = kMemoryLimit ? runTool("prlimit", {"--as=" + std::to_string(kMemoryLimit), tool, "--game-dir",
                                                          dir.path().string()})
                                   : runTool(tool, {"--game-dir", dir.path().string()});
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(run.out,
            "script\\mainscr.txt:" + std::to_string(kDepth + 4) + ": warning: " + kOverwrite +
                ": it writes over that box before it is shown; make the two rules rule each other out (for example "
                "by a lokal value only one of them accepts) or join the texts\n");
}

TEST(CheckDeepNesting, TheLanguageServerGivesItsDiagnosticsWithinTheMemoryLimit) {
  QM_LINUX_ONLY("the program run through sh with a memory limit");
  TempGameDir dir;
  writeMinimalGame(dir);
  const std::string uri = fileUri(dir.path() / "script" / "mainscr.txt");
  const LspReplies replies =
      converse(opening() + framed(openDocument(uri, deeplyNestedScript())) + closing(), kMemoryLimit);
  EXPECT_EQ(replies.exitCode, 0) << replies.err;
  const nlohmann::json diagnostics = replies.lastDiagnostics(uri);
  ASSERT_EQ(diagnostics.size(), 1u) << diagnostics.dump();
  EXPECT_EQ(diagnostics[0]["range"]["start"]["line"], kDepth + 3);
  EXPECT_TRUE(diagnostics[0]["message"].get<std::string>().starts_with(kOverwrite)) << diagnostics[0].dump();
}

}  // namespace
}  // namespace qm::test
