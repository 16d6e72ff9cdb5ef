// quillmarsh-check against a fixture with one instance of every finding
// (its report is the golden file), clean games, JSON and usage errors.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>

#include "support/minimal_game.h"
#include "support/run_tool.h"
#include "support/temp_game.h"
#include "tools/check_tool_path.h"

namespace qm::test {
namespace {

namespace fs = std::filesystem;

const fs::path kFixtures = fs::path(QM_TESTS_DIR) / "tools" / "check_findings";

// Binary mode keeps CR LF and lone LF apart on systems that translate line ends. A file that
// cannot be opened reads as empty text, so a lost golden file shows up as a mismatch.
std::string readText(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Expects lines that end in LF alone; a CR already there would be kept and give CR CR LF.
std::string withCrLf(const std::string& text) {
  std::string out;
  for (char c : text) out += c == '\n' ? std::string("\r\n") : std::string(1, c);
  return out;
}

// The fixture scripts as a game would hold them: CR LF, except the file
// that shows the LF-alone finding.
void writeFixture(const TempGameDir& dir) {
  // Comes first because it writes a main script of its own, which the next line replaces.
  writeMinimalGame(dir);
  dir.write("script\\mainscr.txt", withCrLf(readText(kFixtures / "mainscr.txt")));
  dir.write("script\\steps.txt", withCrLf(readText(kFixtures / "steps.txt")));
  // Copied without withCrLf, or the finding about lone LFs would vanish.
  dir.write("script\\lfonly.txt", readText(kFixtures / "lfonly.txt"));
}

TEST(CheckTool, ReportsEveryFindingOfTheFixtureAsInTheGoldenFile) {
  TempGameDir dir;
  writeFixture(dir);
  ToolRun run = runTool(checkTool(), {"--game-dir", dir.path().string()});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(run.err, "");
  // Compared as one string, so a change to the wording or order of findings needs the same change
  // in expected.txt.
  EXPECT_EQ(run.out, readText(kFixtures / "expected.txt"));
}

TEST(CheckTool, JsonHoldsTheSameFindings) {
  TempGameDir dir;
  writeFixture(dir);
  ToolRun run = runTool(checkTool(), {"--game-dir", dir.path().string(), "--format", "json"});
  EXPECT_EQ(run.exitCode, 1);
  const nlohmann::json doc = nlohmann::json::parse(run.out);
  // The list holds the scripts that were checked, in order of name.
  EXPECT_EQ(doc["files"], nlohmann::json::array({"script\\lfonly.txt", "script\\mainscr.txt", "script\\steps.txt"}));
  std::string lines;
  for (const auto& f : doc["findings"])
    lines += f["file"].get<std::string>() + ":" + std::to_string(f["line"].get<int>()) + ": " +
             f["severity"].get<std::string>() + ": " + f["message"].get<std::string>() + "\n";
  EXPECT_EQ(lines, readText(kFixtures / "expected.txt"));
}

TEST(CheckTool, NotesAloneLeaveTheCheckPassed) {
  TempGameDir dir;
  writeMinimalGame(dir, "setcharacter 2\r\nsetnpc wait\r\n");
  ToolRun run = runTool(checkTool(), {"--game-dir", dir.path().string(), "--format", "json"});
  EXPECT_EQ(run.exitCode, 0) << run.out;
  const nlohmann::json doc = nlohmann::json::parse(run.out);
  // Stops the test here if the count is wrong, as the next lines index the first finding.
  ASSERT_EQ(doc["findings"].size(), 1u);
  EXPECT_EQ(doc["findings"][0]["severity"], "note");
  EXPECT_EQ(doc["findings"][0]["line"], 2);
}

TEST(CheckTool, NamedScriptsOnlyAndNamesMatchedWithoutRegardToCase) {
  TempGameDir dir;
  writeMinimalGame(dir);
  dir.write("script\\mainscr.txt", "switchscript (other.txt)\r\ndisplayimage title\r\nsetxpos 1\r\n");
  dir.write("script\\Other.TXT", "rem fine\r\n");
  ToolRun run = runTool(checkTool(), {"--game-dir", dir.path().string(), "script\\mainscr.txt"});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(run.out,
            "script\\mainscr.txt:3: warning: setxpos: no character chosen (setcharacter 1..16 first); "
            "line ignored\n");
  // The name is given without its folder and in another case, and must still be found. The exit
  // code of 0 also shows that the warning in mainscr.txt is left out when that script is not
  // named.
  run = runTool(checkTool(), {"--game-dir", dir.path().string(), "other.txt"});
  EXPECT_EQ(run.exitCode, 0) << run.out;
}

TEST(CheckTool, AnEmptyScriptEndsTheGame) {
  TempGameDir dir;
  writeMinimalGame(dir, "");
  ToolRun run = runTool(checkTool(), {"--game-dir", dir.path().string()});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(run.out,
            "script\\mainscr.txt:1: error: the file is empty: running it ends the game (input past end of file)\n");
}

TEST(CheckTool, AMissingMainScriptEndsTheGame) {
  TempGameDir dir;
  writeMinimalGame(dir);
  fs::remove(dir.real("script\\mainscr.txt"));
  // Another script stays in the folder, so it is the main script that is missed and not scripts
  // altogether.
  dir.write("script\\inn.txt", "rem fine\r\n");
  ToolRun run = runTool(checkTool(), {"--game-dir", dir.path().string()});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(run.out,
            "script\\mainscr.txt:1: error: the main script is missing: the game ends at its first script pass\n");
}

// The other tests build on this: if the minimal game had findings of its own, their exact
// comparisons would fail.
TEST(CheckTool, TheMinimalGameIsClean) {
  TempGameDir dir;
  writeMinimalGame(dir);
  ToolRun run = runTool(checkTool(), {"--game-dir", dir.path().string()});
  EXPECT_EQ(run.exitCode, 0) << run.out;
  EXPECT_EQ(run.out, "");
}

TEST(CheckTool, TheDemoGameIsClean) {
  const fs::path demo = fs::path(QM_SOURCE_DIR) / "game";
  if (!fs::is_directory(demo / "script")) GTEST_SKIP() << "no demo game scripts in " << demo;
  ToolRun run = runTool(checkTool(), {"--game-dir", demo.string()});
  // The output is not compared, so notes in the demo scripts are allowed.
  EXPECT_EQ(run.exitCode, 0) << run.out << run.err;
}

TEST(CheckTool, UsageErrorsExitWithTwo) {
  TempGameDir dir;
  writeMinimalGame(dir);
  // Exit code 2 means that the check could not be made as asked, as against 1 for findings: here a
  // missing folder, then an unknown format, an unknown option and a script that does not exist.
  EXPECT_EQ(runTool(checkTool(), {"--game-dir", (dir.path() / "none").string()}).exitCode, 2);
  EXPECT_EQ(runTool(checkTool(), {"--game-dir", dir.path().string(), "--format", "xml"}).exitCode, 2);
  EXPECT_EQ(runTool(checkTool(), {"--game-dir", dir.path().string(), "--no-such-option"}).exitCode, 2);
  ToolRun run = runTool(checkTool(), {"--game-dir", dir.path().string(), "absent.txt"});
  EXPECT_EQ(run.exitCode, 2);
  // The bare name is reported with the script folder put before it.
  EXPECT_NE(run.err.find("script\\absent.txt"), std::string::npos) << run.err;
}

}  // namespace
}  // namespace qm::test
