// Which game folder a program plays: GAME_DIR, --game-dir, or the working
// directory when it holds a game.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "harness/game_folder.h"
#include "support/child_process.h"
#include "support/minimal_game.h"
#include "support/run_tool.h"
#include "support/temp_game.h"

namespace qm {
namespace {

using Json = nlohmann::json;

// A main script that leaves a mark in the dump, so a run shows which folder it played.
void writeMarkedGame(const test::TempGameDir& dir, int mark) {
  // The added script line sets entry 7 of lokal, which markOfRun later reads back from the dump.
  test::writeMinimalGame(dir, "lokal (7)=" + std::to_string(mark) + "\r\n");
}

// Two game folders with different marks and a work folder without a game. Tests start the program
// in one folder and name another, so the mark tells which choice won.
class GameFolder : public ::testing::Test {
 protected:
  GameFolder() {
    writeMarkedGame(game, 11);
    writeMarkedGame(other, 22);
  }
  // A short headless run of `program` in `cwd`; the mark its script left.
  int markOfRun(std::vector<std::string> args, const std::filesystem::path& cwd,
                const std::string& program = "quillmarsh") {
    // The dump goes to the work folder, so neither game folder is changed by a run.
    const std::string dump = (work.path() / "d.json").string();
    // The frame limit makes the run end by itself, and the dump is read only after it has. The
    // options follow the caller's arguments, so a folder given by position stays first.
    args.insert(args.end(), {"--headless", "--frames", "5", "--dump-state", dump});
    const test::ToolRun r = test::runTool(test::builtProgram(program), args, {}, cwd);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    return Json::parse(test::readText(dump))["state"]["lokal"][7].get<int>();
  }
  test::TempGameDir game, other, work;
};

TEST_F(GameFolder, TheArgumentAndTheOptionPlayTheSameFolder) {
  // The working directory also holds a game, with mark 22, so 11 shows that the named folder takes
  // precedence.
  EXPECT_EQ(markOfRun({game.path().string()}, other.path()), 11);
  EXPECT_EQ(markOfRun({"--game-dir", game.path().string()}, other.path()), 11);
  EXPECT_EQ(markOfRun({game.path().string()}, other.path(), "quillmarsh-editor"), 0);  // no script in the editor
}

TEST_F(GameFolder, WithNeitherTheWorkingDirectoryPlays) {
  EXPECT_EQ(markOfRun({}, other.path()), 22);
  // Found whatever the letter case of its folder and file.
  test::TempGameDir upper;
  test::writeMinimalGame(upper);
  // The folder is renamed before the file, whose path then has to use the new folder name. The
  // script is rewritten last, under its final name, to carry mark 33.
  std::filesystem::rename(upper.real("script"), upper.path() / "SCRIPT");
  std::filesystem::rename(upper.path() / "SCRIPT" / "mainscr.txt", upper.path() / "SCRIPT" / "MainScr.TXT");
  test::writeText(upper.path() / "SCRIPT" / "MainScr.TXT", "lokal (7)=33\r\n");
  EXPECT_EQ(markOfRun({}, upper.path()), 33);
}

TEST_F(GameFolder, BothAtOnceOrAFolderThatIsNotThereIsAUsageError) {
  const std::string dir = game.path().string();
  // Both ways of naming the folder in either order, a folder that does not exist, and two folders
  // by position. Naming the same folder twice is still refused.
  const std::vector<std::vector<std::string>> cases = {
      {dir, "--game-dir", dir, "--headless", "--frames", "1"},
      {"--game-dir", dir, dir, "--headless", "--frames", "1"},
      {(game.path() / "missing").string(), "--headless", "--frames", "1"},
      {dir, dir, "--headless", "--frames", "1"},
  };
  for (const auto& args : cases) {
    // Exit code 2 stands for a usage error. The headless options and single frame keep the run
    // short if a case were wrongly accepted.
    const test::ToolRun r = test::runTool(test::builtProgram(), args);
    EXPECT_EQ(r.exitCode, 2) << args[0] << " " << args[1] << "\n" << r.err;
    EXPECT_NE(r.err, "");
  }
  const test::ToolRun both = test::runTool(test::builtProgram(), cases[0]);
  // Only the first case has its wording checked; the others need just some message.
  EXPECT_NE(both.err.find("as GAME_DIR or with --game-dir, not both"), std::string::npos) << both.err;
}

TEST_F(GameFolder, HelpNamesTheFolderThatWouldPlay) {
  const test::ToolRun inGame = test::runTool(test::builtProgram(), {"--help"}, {}, game.path());
  ASSERT_EQ(inGame.exitCode, 0);
  EXPECT_NE(inGame.out.find("Usage: quillmarsh [OPTIONS] [GAME_DIR]"), std::string::npos) << inGame.out;
  // The help text shows the resolved path, so the expected one goes through canonical too: a
  // temporary folder may be reached through a symbolic link.
  EXPECT_NE(inGame.out.find("the game folder is " + std::filesystem::canonical(game.path()).string() +
                            ": the working directory, which holds script\\mainscr.txt."),
            std::string::npos)
      << inGame.out;
  // The build tree has no demo game installed beside its programs.
  const test::ToolRun empty = test::runTool(test::builtProgram(), {"--help"}, {}, work.path());
  EXPECT_NE(empty.out.find(std::filesystem::canonical(work.path()).string() +
                           ": the working directory (it holds no script\\mainscr.txt, and no demo game is installed"),
            std::string::npos)
      << empty.out;
  // The editor names the working directory without saying whether it holds a main script.
  const test::ToolRun editor = test::runTool(test::builtProgram("quillmarsh-editor"), {"--help"}, {}, work.path());
  EXPECT_NE(editor.out.find(std::filesystem::canonical(work.path()).string() + ": the working directory."),
            std::string::npos)
      << editor.out;
}

// The folder is built up step by step, and each state but the last is refused: empty, absent,
// another script only, then a directory bearing the script's name. An empty regular file is
// enough.
TEST(GameFolderCheck, AFolderHoldsAGameOnlyWithItsMainScript) {
  test::TempGameDir dir;
  EXPECT_FALSE(holdsGame(dir.path()));
  EXPECT_FALSE(holdsGame(dir.path() / "missing"));
  dir.write("script\\other.txt", "rem\r\n");
  EXPECT_FALSE(holdsGame(dir.path()));
  std::filesystem::create_directories(dir.path() / "script" / "mainscr.txt");  // a folder of that name
  EXPECT_FALSE(holdsGame(dir.path()));
  // The directory has to go first, since a file cannot be created under a name it occupies.
  std::filesystem::remove(dir.path() / "script" / "mainscr.txt");
  dir.write("script\\mainscr.txt", "");
  EXPECT_TRUE(holdsGame(dir.path()));
}

}  // namespace
}  // namespace qm
