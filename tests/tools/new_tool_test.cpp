// quillmarsh-new: the game it writes plays at once, passes the checker, and
// its build.sh remakes every game file from the sources it came with.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>

#include "support/child_process.h"
#include "support/linux_only.h"
#include "support/run_tool.h"
#include "support/temp_game.h"
#include "tools/new_tool_fixture.h"

namespace qm::test {
namespace {

namespace fs = std::filesystem;

// Files quillmarsh-new and build.sh make, as opposed to sources.
bool isGenerated(const std::string& name) {
  // The slash in each prefix matters: maps-src/world.map does not start with maps/, so it counts
  // as a source. Under art/ only tile-numbers.png is made, and the .art files beside it are
  // sources.
  return name.starts_with("tiles/") || name.starts_with("font/") || name.starts_with("maps/") ||
         name == "art/tile-numbers.png";
}

// Removes the files build.sh makes from a game folder.
void removeGenerated(const fs::path& game) {
  // The list of names is complete before the first removal, so deleting does not disturb the walk.
  // Folders stay, even when emptied.
  for (const std::string& name : regularFilesBelow(game))
    if (isGenerated(name)) fs::remove(game / name);
}

TEST_F(NewTool, WritesEveryFileTheEngineReadsWithTheirSources) {
  const std::set<std::string> files = regularFilesBelow(game);
  for (const char* name : {"build.sh", "README.txt", "art/main.art", "art/palette.art", "art/tiles.art",
                           "art/title.art", "art/stats.art", "maps-src/world.map", "script/mainscr.txt",
                           "data/date/date.txt", "tiles/tiles.bmp", "tiles/stats.bmp", "tiles/title.bmp",
                           "tiles/tiles1.bsp", "tiles/tiles2.bsp", "tiles/stats.bsp", "tiles/tiles.pal",
                           "tiles/stats.pal", "tiles/Charhd01.bsp", "tiles/Charhd03.bsp", "font/type02.bmp",
                           "font/type02.txt", "maps/rpgmap.dat", "art/tile-numbers.png", "tests/walk.keys",
                           "tests/walk.expect", "tests/walk.trace"})
    EXPECT_EQ(files.count(name), 1u) << name;
  const std::string script = readText(game / "script" / "mainscr.txt");
  EXPECT_NE(script.find("\r\n"), std::string::npos);
  EXPECT_EQ(script.find('\n'), script.find("\r\n") + 1) << "every line ends in CR LF";
  EXPECT_NE(script.find("rem   character 3 - sheet 2 - x 26 y 18 - mode circle"), std::string::npos);
}

TEST_F(NewTool, TheCheckerFindsNothing) {
  const ToolRun run = runTool(fs::path(QM_BINARY_DIR) / "tools/check/quillmarsh-check", {"--game-dir", game.string()});
  EXPECT_EQ(run.exitCode, 0) << run.out << run.err;
  // Output has to be empty as well, so a remark that leaves the exit code at 0 still fails the
  // test.
  EXPECT_EQ(run.out, "");
}

// The opening text box closes, the player walks right along the road and
// nothing fails on the way.
TEST_F(NewTool, PlaysAtOnce) {
  // Each line after the seed is a time, a press or release, and a key. The right arrow is held
  // from 2500 to 3500, after the down arrow and ctrl have been pressed and let go; esc comes last.
  writeText(dir.path() / "walk.keys",
            "seed 3\n500 down down\n1500 up down\n1700 down ctrl\n1800 up ctrl\n2500 down right\n3500 up right\n"
            "4000 down esc\n");
  const fs::path dump = dir.path() / "end.json";
  const ProgramResult r = runProgramToEnd({"--headless", "--game-dir", game.string(), "--keys",
                                           (dir.path() / "walk.keys").string(), "--dump-state", dump.string()});
  // Stops here on failure, because the lines below parse the dump that a finished run leaves.
  ASSERT_EQ(r.exitCode, 0) << r.output;
  const nlohmann::json state = nlohmann::json::parse(readText(dump))["state"];
  EXPECT_EQ(state["textBoxOpen"], 0);
  EXPECT_EQ(state["actors"][0]["tileY"], 4) << "the script put the player on the road";
  // A lower bound, not an exact column: the test asks only that the player moved east past column
  // 7.
  EXPECT_GT(state["actors"][0]["tileX"].get<int>(), 7) << "and the player walked east";
  // The dump counts actors from 0, so entry 2 is the script's character 3, whose rem line gives
  // mode circle.
  EXPECT_EQ(state["actors"][2]["mode"], "circle");
}

TEST_F(NewTool, BuildShRemakesEveryGameFileFromItsSources) {
  QM_LINUX_ONLY("build.sh, run by sh");
  const fs::path copy = dir.path() / "copy";
  // The build runs in a copy, so the folder the fixture made stays untouched as the reference to
  // compare with.
  fs::copy(game, copy, fs::copy_options::recursive);
  // Without this, a file that build.sh failed to make would still be there from the copy and the
  // comparison would pass.
  removeGenerated(copy);
  const ToolRun run = runTool("sh", {(copy / "build.sh").string()}, buildToolsOnPath());
  ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
  // The names are compared first, and fatally, so the loop below reads only files that exist on
  // both sides.
  ASSERT_EQ(regularFilesBelow(copy), regularFilesBelow(game));
  for (const std::string& name : regularFilesBelow(game))
    EXPECT_EQ(readText(copy / name), readText(game / name)) << name;
}

// The shell drops newlines at the end of a command's output: a folder whose
// name ends in one must not send build.sh into the folder beside it.
TEST_F(NewTool, BuildShWorksInItsOwnFolderWhateverItsName) {
  QM_LINUX_ONLY("build.sh, run by sh, in folders of names Windows cannot hold");
  const fs::path room = dir.path() / "room";
  // Each name breaks a different kind of careless quoting: trailing newlines that command
  // substitution drops, a leading dash that reads as an option, outer spaces lost to word
  // splitting, a quote with characters the shell expands, and a backslash.
  for (const std::string name : {"g\n", "g\n\n", "-g", " g ", "it's $HOME `x` *", "g\\x"}) {
    SCOPED_TRACE(name);
    // The folder that "g\n" would turn into if its newline were lost. Its marker file shows later
    // whether anything was written there.
    fs::create_directories(room / "g");
    writeText(room / "g" / "marker", "the folder beside");
    // The name is relative to room, and the -- before it keeps "-g" from being read as an option.
    const ToolRun made =
        runTool(fs::path(QM_BINARY_DIR) / "tools/new/quillmarsh-new", {"--", name}, buildToolsOnPath(), room);
    ASSERT_EQ(made.exitCode, 0) << made.err;
    const fs::path newGame = room / name;
    // Taken before the generated files go, so that the rebuilt folder can be held against the full
    // list.
    const std::set<std::string> files = regularFilesBelow(newGame);
    removeGenerated(newGame);
    // The command quillmarsh-new prints, where the terminal can show it as it is.
    const std::string said = "After editing its sources: ";
    const size_t at = made.out.find(said);
    ASSERT_NE(at, std::string::npos) << made.out;
    // The rest of that line, without its newline. The label has 27 characters, so with at = 40 and
    // the newline at 90 the command starts at 67 and is 90 - 40 - 27 = 23 characters long.
    const std::string hint = made.out.substr(at + said.size(), made.out.find('\n', at) - at - said.size());
    // A name with a newline would be cut short by the one-line extraction above, so for those
    // build.sh is started by its path instead of through the printed command.
    const ToolRun run = name.find('\n') == std::string::npos
                            ? runTool("sh", {"-c", hint}, buildToolsOnPath(), room)
                            : runTool("sh", {(newGame / "build.sh").string()}, buildToolsOnPath(), room);
    EXPECT_EQ(run.exitCode, 0) << run.out << run.err;
    EXPECT_EQ(regularFilesBelow(newGame), files);
    EXPECT_EQ(regularFilesBelow(room / "g"), std::set<std::string>{"marker"});
    // The command build.sh ends with names the folder as one word of the shell.
    const std::string play = "play it with: quillmarsh --watch --game-dir ";
    const size_t from = run.out.find(play);
    ASSERT_NE(from, std::string::npos) << run.out;
    if (name.find('\n') == std::string::npos) {
      const std::string word = run.out.substr(from + play.size(), run.out.find('\n', from) - from - play.size());
      // The shell itself undoes the quoting. printf %s adds no newline, so the output is exactly
      // the path the word stands for; a badly quoted word would be split or expanded and come out
      // different.
      const ToolRun named = runTool("sh", {"-c", "printf %s " + word}, buildToolsOnPath(), room);
      std::error_code ec;
      // With an error code, a path that does not exist gives false instead of throwing, and the
      // message below still shows the word.
      EXPECT_TRUE(fs::equivalent(named.out, newGame, ec)) << word << "\n" << named.err;
    }
    // The next name starts with a fresh room, holding no game from this one.
    fs::remove_all(room);
  }
}

// The contents of every regular file below `dir`, by name.
std::map<std::string, std::string> contentsBelow(const fs::path& dir) {
  // Comparing two of these maps shows added, missing and changed files alike, since both names and
  // contents take part.
  std::map<std::string, std::string> out;
  for (const std::string& name : regularFilesBelow(dir)) out[name] = readText(dir / name);
  return out;
}

// build.sh plays the game's tests after the checker: a test that no longer
// holds fails the build.
TEST_F(NewTool, BuildShPlaysTheGamesTests) {
  QM_LINUX_ONLY("build.sh, run by sh");
  // The unchanged game has to pass first, so that the failure further down can only come from the
  // edited expectation.
  const ToolRun passed = runTool("sh", {(game / "build.sh").string()}, buildToolsOnPath());
  ASSERT_EQ(passed.exitCode, 0) << passed.out << passed.err;
  EXPECT_NE(passed.out.find("pass walk\n"), std::string::npos) << passed.out;
  std::string expect = readText(game / "tests/walk.expect");
  const std::string column = "state.actors[0].tileX = 11\n";
  // Fatal, because replace would throw if the text were not found.
  ASSERT_NE(expect.find(column), std::string::npos) << expect;
  expect.replace(expect.find(column), column.size(), "state.actors[0].tileX = 12\n");
  writeText(game / "tests/walk.expect", expect);
  const ToolRun failed = runTool("sh", {(game / "build.sh").string()}, buildToolsOnPath());
  EXPECT_EQ(failed.exitCode, 1);
  // 12 is the value just written into walk.expect, and 11 is the column the replay really reaches.
  EXPECT_NE(failed.out.find("FAIL walk\n  state.actors[0].tileX: expected 12, got 11\n"), std::string::npos)
      << failed.out;
  EXPECT_EQ(failed.out.find("the game is up to date"), std::string::npos) << failed.out;
}

// A map the editor saved (F5) is newer than its source: build.sh stops
// before changing anything and says how to keep the edits or drop them.
TEST_F(NewTool, BuildShNeverBuildsOverTheEditorsSave) {
  QM_LINUX_ONLY("build.sh, run by sh");
  const ToolRun first = runTool("sh", {(game / "build.sh").string()}, buildToolsOnPath());
  ASSERT_EQ(first.exitCode, 0) << "the map build.sh made is not taken for a save: " << first.err;
  writeText(dir.path() / "edit.keys", "seed 1\n500 down space\n600 up space\n700 down f5\n800 up f5\n1000 down esc\n");
  const ToolRun edit = runTool(fs::path(QM_BINARY_DIR) / "quillmarsh-editor",
                               {"--headless", "--game-dir", game.string(), "--keys", (dir.path() / "edit.keys").string()});
  ASSERT_EQ(edit.exitCode, 0) << edit.err;
  // Taken after the editor has saved and before build.sh runs, so a difference later on is the
  // work of build.sh.
  const std::map<std::string, std::string> edited = contentsBelow(game);
  const ToolRun stopped = runTool("sh", {(game / "build.sh").string()}, buildToolsOnPath());
  EXPECT_EQ(stopped.exitCode, 1);
  for (const char* says : {"maps/rpgmap.dat is newer than its source maps-src/world.map", "nothing was changed",
                           "\n  quillmarsh-map export --text maps-src/world.map\n", "\n  rm maps/rpgmap.dat\n"})
    EXPECT_NE(stopped.err.find(says), std::string::npos) << says << "\n" << stopped.err;
  EXPECT_EQ(contentsBelow(game), edited);

  // Keeping the edits as it says: the source takes them, and the build makes the same map.
  const ToolRun kept = runTool(fs::path(QM_BINARY_DIR) / "tools/map/quillmarsh-map",
                               {"export", "--text", "maps-src/world.map"}, {}, game);
  ASSERT_EQ(kept.exitCode, 0) << kept.err;
  const ToolRun rebuilt = runTool("sh", {(game / "build.sh").string()}, buildToolsOnPath());
  EXPECT_EQ(rebuilt.exitCode, 0) << rebuilt.out << rebuilt.err;
  // The edited map goes out to text and back through the build, and has to come out byte for byte
  // as the editor saved it.
  EXPECT_EQ(readText(game / "maps/rpgmap.dat"), edited.at("maps/rpgmap.dat"));
}

TEST_F(NewTool, BuildShNamesTheToolItCannotFind) {
  QM_LINUX_ONLY("build.sh, run by sh");
  // The shell is given by its full path, so the narrowed PATH affects only the search for the
  // quillmarsh tools.
  const ToolRun none = runTool("/bin/sh", {(game / "build.sh").string()}, {{"PATH", "/usr/bin:/bin"}});
  EXPECT_EQ(none.exitCode, 1);
  EXPECT_NE(none.err.find("quillmarsh-art is not on PATH"), std::string::npos) << none.err;
  // QUILLMARSH_BIN names a folder that was not created, which gives a message of its own instead
  // of the one about PATH.
  const ToolRun bin =
      runTool("/bin/sh", {(game / "build.sh").string()}, {{"QUILLMARSH_BIN", (dir.path() / "nothing").string()}});
  EXPECT_EQ(bin.exitCode, 1);
  EXPECT_NE(bin.err.find("no program quillmarsh-art in QUILLMARSH_BIN"), std::string::npos) << bin.err;
}

TEST_F(NewTool, TakesALinkToAnEmptyFolderAndRefusesOtherLinks) {
  QM_LINUX_ONLY("links made by the test");
  fs::create_directory(dir.path() / "empty");
  fs::create_directory_symlink(dir.path() / "empty", dir.path() / "to-empty");
  const ProgramResult linked = runProgramToEnd({(dir.path() / "to-empty").string()}, "tools/new/quillmarsh-new");
  EXPECT_EQ(linked.exitCode, 0) << linked.output;
  EXPECT_EQ(regularFilesBelow(dir.path() / "empty"), regularFilesBelow(game));
  // The game went into the folder behind the link, and the link itself was not replaced by a
  // folder.
  EXPECT_TRUE(fs::is_symlink(dir.path() / "to-empty"));

  fs::create_directory_symlink(dir.path() / "nowhere", dir.path() / "dangling");
  writeText(dir.path() / "file", "");
  fs::create_symlink(dir.path() / "file", dir.path() / "to-file");
  // The last entry depends on the run above: to-empty was accepted while its folder was empty, and
  // is refused now that a game fills it.
  const std::vector<std::pair<std::string, std::string>> refusals = {
      {"dangling", "is a link to nothing"}, {"to-file", "exists and is not a folder"}, {"to-empty", "is not empty"}};
  for (const auto& [name, says] : refusals) {
    const ProgramResult r = runProgramToEnd({(dir.path() / name).string()}, "tools/new/quillmarsh-new");
    EXPECT_EQ(r.exitCode, 1) << name;
    EXPECT_NE(r.output.find(says), std::string::npos) << r.output;
  }
  // A refused link must not have its target created, nor, below, the file behind it written to.
  EXPECT_FALSE(fs::exists(dir.path() / "nowhere"));
  EXPECT_EQ(readText(dir.path() / "file"), "");
}

// A sheet drawn in a pixel editor: pictures/tiles.png, an indexed PNG
// (Pillow's, from the game's own sheet with one pixel changed to entry 1).
TEST_F(NewTool, BuildShMakesIndexedPngPicturesTheGamesBmps) {
  QM_LINUX_ONLY("Pillow, run by python3, and build.sh, run by sh");
  fs::create_directories(game / "pictures");
  const std::string pillow = "im = Image.open(sys.argv[1]); im.putpixel((5, 5), 1); im.save(sys.argv[2])";
  const ToolRun made = runTool("/usr/bin/python3", {"-c", "import sys; from PIL import Image; " + pillow,
                                                    (game / "tiles/tiles.bmp").string(), (game / "pictures/tiles.png").string()});
  ASSERT_EQ(made.exitCode, 0) << made.err << " (python3-pil is installed by make deps-test)";
  // Read before the build, which overwrites this file.
  const std::string before = readText(game / "tiles/tiles.bmp");
  const ToolRun run = runTool("sh", {(game / "build.sh").string()}, buildToolsOnPath());
  ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
  const std::string after = readText(game / "tiles/tiles.bmp");
  ASSERT_EQ(after.size(), before.size());
  // The pixels follow 14 + 40 bytes of BMP headers and 256 palette entries of 4 bytes, 1078 in
  // all. Rows are 320 bytes and stored bottom first, so row 5 of 400 is the 394th from the bottom:
  // 1078 + 126080 + 5 = 127163.
  const size_t pixel = 1078 + 320 * (399 - 5) + 5;
  // If the pixel were 1 already, finding 1 afterwards would prove nothing.
  EXPECT_NE(before[pixel], 1);
  EXPECT_EQ(after[pixel], 1);
  EXPECT_EQ(after.substr(0, pixel), before.substr(0, pixel)) << "the palette and the other rows stay";
  // Here the rows run from the top, after 7 bytes that precede the pixels: 7 + 1600 + 5 = 1612.
  EXPECT_EQ(readText(game / "tiles/tiles1.bsp")[7 + 5 * 320 + 5], 1);
}

TEST_F(NewTool, RefusesAFolderThatIsNotEmpty) {
  // SetUp has already written a game into this folder, so the same command now meets a full one.
  const ProgramResult again = runProgramToEnd({game.string()}, "tools/new/quillmarsh-new");
  EXPECT_EQ(again.exitCode, 1);
  EXPECT_NE(again.output.find("is not empty"), std::string::npos) << again.output;
}

}  // namespace
}  // namespace qm::test
