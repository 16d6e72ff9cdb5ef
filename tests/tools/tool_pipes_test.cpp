// A tool told to write into a pipe through /dev/stdout sends the file's
// bytes through it and nothing else: what it says it wrote goes to
// standard error then.
#include <gtest/gtest.h>

#include "support/child_process.h"
#include "support/linux_only.h"
#include "support/run_tool.h"
#include "support/temp_game.h"

namespace qm::test {
namespace {

namespace fs = std::filesystem;

TEST(ToolPipes, AFileWrittenIntoAPipeIsTheFileAlone) {
  QM_LINUX_ONLY("/dev/stdout");
  TempGameDir work;
  const fs::path bin = QM_BINARY_DIR;
  const std::string game = std::string(QM_SOURCE_DIR) + "/game";
  const std::string picture = game + "/tiles/title.bmp";
  struct Case {
    const char* what;
    fs::path program;
    std::vector<std::string> before, after;  // the arguments around the output's name
  };
  const Case cases[] = {
      {"map source", bin / "tools/map/quillmarsh-map", {"export", "--game-dir", game, "--text"}, {}},
      {"tile numbers", bin / "tools/map/quillmarsh-map", {"export", "--game-dir", game, "--tile-numbers"}, {}},
      {"bmp", bin / "tools/bmp/quillmarsh-bmp", {picture}, {"--palette", picture}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto args = [&](const std::string& out) {
      std::vector<std::string> all = c.before;
      all.push_back(out);
      all.insert(all.end(), c.after.begin(), c.after.end());
      return all;
    };
    const fs::path file = work.path() / "file", piped = work.path() / "piped";
    const ToolRun written = runTool(c.program, args(file.string()));
    ASSERT_EQ(written.exitCode, 0) << written.err;
    std::vector<std::string> shell = {"-c", "\"$0\" \"$@\" | cat > \"$PIPED\"", c.program.string()};
    for (const std::string& a : args("/dev/stdout")) shell.push_back(a);
    const ToolRun pipe = runTool("/bin/sh", shell, {{"PIPED", piped.string()}});
    EXPECT_EQ(pipe.exitCode, 0) << pipe.err;
    EXPECT_NE(pipe.err.find("wrote /dev/stdout"), std::string::npos) << pipe.err;
    EXPECT_EQ(readText(piped), readText(file));
  }
}

}  // namespace
}  // namespace qm::test
