// quillmarsh-web on a game folder holding links, a FIFO, a file of two
// names and names no page should serve: each left out and named once.
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <filesystem>

#include "support/child_process.h"
#include "support/temp_game.h"
#include "tools/web_tool_fixture.h"

namespace qm {
namespace {

namespace fs = std::filesystem;
using test::ProgramResult;
using test::put;
using test::WebTool;
using test::writeText;

// What the engine never reads stays out, each named once with its reason.
TEST_F(WebTool, LeavesOutWhatTheEngineDoesNotReadAndNamesIt) {
  // Lies outside the game folder, so bytes of it in the package could only have come through one
  // of the links.
  writeText(dir.real("secret.txt"), "not the game's");
  fs::create_symlink(dir.real("secret.txt"), game / "link.txt");
  // Points at the folder that holds the game itself; a walk that followed it would come back to
  // the game again.
  fs::create_directory_symlink(dir.path(), game / "up");
  ASSERT_EQ(::mkfifo((game / "pipe").c_str(), 0644), 0);
  // A second name for the same file: no symbolic link to notice, so the link count has to give it
  // away.
  fs::create_hard_link(dir.real("secret.txt"), game / "Script" / "shared.txt");
  const std::vector<std::string> written = {
      "art/hero.art", "maps-src/town.txt", "build.sh", "README.txt", "tests/walk.keys", "Pictures/hero.png",
      ".git/config", ".env",
      "Script/.MainScr.txt.qmtmp-99999999-0123456789abcdef", "back\\slash.txt", "odd\x1b[2Jname\nline.txt",
      "notes/todo.txt", "Script/draft.bak"};
  for (const std::string& f : written) put(game / f, "x");
  // The upper-case pattern has to match draft.bak, so letter case does not count in it.
  const ProgramResult r = publish({"--exclude", "notes", "--exclude", "*.BAK"});
  ASSERT_EQ(r.exitCode, 0) << r.output;
  // What remains is the fixture's own pair, Script/MainScr.txt and top.bmp.
  EXPECT_EQ(packed().size(), 2u);
  // A folder left out whole is named as the folder, art and not art/hero.art, while a single file
  // is named by its path.
  for (const char* said :
       {"not packed: link.txt: a link", "not packed: up: a link", "not packed: pipe: not a plain file",
        "not packed: Script/shared.txt: a file with 2 names (hard links)", "not packed: art: the author's",
        "not packed: maps-src: the author's", "not packed: build.sh: the author's",
        "not packed: README.txt: the author's", "not packed: tests: the author's",
        "not packed: Pictures/hero.png: the author's", "not packed: .git: a dot file",
        "not packed: .env: a dot file", "not packed: Script/.MainScr.txt.qmtmp-99999999-0123456789abcdef: a temporary",
        "not packed: back\\slash.txt: a name", "not packed: odd\\x1b[2Jname\\x0aline.txt: a name",
        "not packed: notes: excluded by notes", "not packed: Script/draft.bak: excluded by *.BAK"})
    EXPECT_NE(r.output.find(said), std::string::npos) << said << "\n" << r.output;
  // The odd name's escape byte must come out as the text \x1b, or printing it could steer the
  // terminal.
  EXPECT_EQ(r.output.find('\x1b'), std::string::npos);
}

}  // namespace
}  // namespace qm
