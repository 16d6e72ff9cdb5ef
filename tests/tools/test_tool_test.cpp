// quillmarsh-test: a game's tests play as quillmarsh --headless plays them;
// a failure names the first pass that left the expected path and the fields
// that differ; --update writes only into the game's tests/ (a folder of
// links, FIFOs and odd names: test_tool_fifos_test.cpp).
#include <gtest/gtest.h>

#include <filesystem>

#include "support/child_process.h"
#include "support/linux_only.h"
#include "support/minimal_game.h"
#include "support/run_tool.h"
#include "support/temp_game.h"
#include "tools/game_tests_tool.h"

namespace qm::test {
namespace {

namespace fs = std::filesystem;

// The demo game's story as a test of a copy of the demo: its end is the one
// quillmarsh --headless writes, and a change to a script line is found at
// the pass that carries it out.
TEST(GameTests, TheDemoWalkthroughEndsAsTheGameEndsAndAChangeIsFoundAtItsPass) {
  QM_LINUX_ONLY("the picture saved again by Pillow, run by python3");
  TempGameDir dir;
  const fs::path game = dir.path() / "game", tests = game / "tests";
  fs::copy(fs::path(QM_SOURCE_DIR) / "game", game, fs::copy_options::recursive);
  fs::create_directory(tests);
  fs::copy_file(fs::path(QM_SOURCE_DIR) / "tests/demo/walkthrough.keys", tests / "walkthrough.keys");
  const std::string head = "# the story\n--until-ms = 60000\nscreenshot = end.png\ndump = end.json\n";
  writeText(tests / "walkthrough.expect", head + "exit = \"esc\"\nstate.lokal = 0\n");

  const ToolRun written = testGame(game, true);
  ASSERT_EQ(written.exitCode, 0) << written.out << written.err;
  EXPECT_EQ(written.out, "updated walkthrough\nquillmarsh-test: 1 test written\n");
  const fs::path dump = dir.path() / "dump.json", png = dir.path() / "end.png";
  const ProgramResult played =
      runProgramToEnd({"--headless", "--game-dir", game.string(), "--keys", (tests / "walkthrough.keys").string(),
                       "--until-ms", "60000", "--dump-state", dump.string(), "--screenshot", png.string()});
  ASSERT_EQ(played.exitCode, 0) << played.output;
  EXPECT_EQ(readText(tests / "end.json"), readText(dump));
  EXPECT_EQ(readText(tests / "end.png"), readText(png));
  const std::string expect = readText(tests / "walkthrough.expect");
  EXPECT_TRUE(expect.starts_with(head + "exit = \"until\"\nstate.lokal = [0,2,5,2,0,")) << expect;
  EXPECT_TRUE(has(readText(tests / "walkthrough.trace"), "pass 393\n  script\\mainscr.txt:39: talkTarget character 2 -> none\n"));

  const ToolRun passed = testGame(game);
  EXPECT_EQ(passed.exitCode, 0) << passed.out << passed.err;
  EXPECT_EQ(passed.out, "pass walkthrough\nquillmarsh-test: 1 test, all passed\n");

  // The picture is compared by its pixels: saved again by Pillow, with an
  // alpha channel and other compression, it still shows the same screen.
  const ToolRun resaved =
      runTool("/usr/bin/python3", {"-c",
                                   "import sys; from PIL import Image; "
                                   "Image.open(sys.argv[1]).convert('RGBA').save(sys.argv[1], optimize=True)",
                                   (tests / "end.png").string()});
  ASSERT_EQ(resaved.exitCode, 0) << resaved.err;
  ASSERT_NE(readText(tests / "end.png"), readText(png));
  EXPECT_EQ(testGame(game).exitCode, 0);

  const fs::path script = game / "script/mainscr.txt";
  std::string text = readText(script);
  ASSERT_TRUE(has(text, "\r\nlokal (1)=1\r\n"));
  text.replace(text.find("\r\nlokal (1)=1\r\n"), 15, "\r\nlokal (1)=7\r\n");
  writeText(script, text);
  const ToolRun failed = testGame(game);
  EXPECT_EQ(failed.exitCode, 1);
  for (const char* says :
       {"FAIL walkthrough\n  leaves the expected path (walkthrough.trace) at pass 393:\n",
        "\n    expected: script\\mainscr.txt:51: lokal (1) 0 -> 1\n",
        "\n    got:      script\\mainscr.txt:51: lokal (1) 0 -> 7\n", "\n  state.lokal[1]: expected 2, got 7\n",
        "\n  screenshot end.png: ", "quillmarsh-test: 1 test, 1 failed\n"})
    EXPECT_TRUE(has(failed.out, says)) << says << "\n" << failed.out;

  const ToolRun again = testGame(game, true);
  EXPECT_EQ(again.exitCode, 0) << again.out << again.err;
  EXPECT_EQ(testGame(game).exitCode, 0);
  EXPECT_TRUE(has(readText(tests / "walkthrough.expect"), "\nstate.lokal = [0,7,"));
}

// A test may start from a saved state (tests/NAME.state): the walkthrough
// saved halfway and given its whole keys ends as the unbroken run does; a
// state that is not a plain file, or is damaged, fails that test alone.
TEST(GameTests, ATestStartsFromItsSavedState) {
  QM_LINUX_ONLY("links made by the test");
  TempGameDir dir;
  const fs::path game = dir.path() / "game", tests = game / "tests";
  fs::copy(fs::path(QM_SOURCE_DIR) / "game", game, fs::copy_options::recursive);
  fs::create_directory(tests);
  const fs::path keys = fs::path(QM_SOURCE_DIR) / "tests/demo/walkthrough.keys";
  fs::copy_file(keys, tests / "late.keys");
  const fs::path whole = dir.path() / "whole.json";
  const ProgramResult saved =
      runProgramToEnd({"--headless", "--game-dir", game.string(), "--keys", keys.string(), "--until-ms", "60000",
                       "--save-state-at", "2000", (tests / "late.state").string(), "--dump-state", whole.string()});
  ASSERT_EQ(saved.exitCode, 0) << saved.output;
  writeText(tests / "late.expect", "--until-ms = 60000\ndump = end.json\n");
  const ToolRun written = testGame(game, true);
  ASSERT_EQ(written.exitCode, 0) << written.out << written.err;
  EXPECT_TRUE(readText(tests / "end.json") == readText(whole)) << "the continued run ends as the unbroken one";
  EXPECT_EQ(testGame(game).out, "pass late\nquillmarsh-test: 1 test, all passed\n");

  fs::rename(tests / "late.state", dir.path() / "late.state");
  fs::create_symlink(dir.path() / "late.state", tests / "late.state");
  ToolRun failed = testGame(game);
  EXPECT_EQ(failed.exitCode, 1);
  EXPECT_TRUE(has(failed.out, "FAIL late\n  late.state is not a regular file\n")) << failed.out;
  fs::remove(tests / "late.state");
  writeText(tests / "late.state", "not a saved state");
  failed = testGame(game);
  EXPECT_EQ(failed.exitCode, 1);
  EXPECT_TRUE(has(failed.out, "FAIL late\n  quillmarsh refuses to play late.keys")) << failed.out;
  EXPECT_TRUE(has(failed.err, "late.state")) << failed.err;
}

struct Case {
  std::string what;
  std::string keys;
  std::string expect;  // none when empty
  int exitCode;
  std::string says;
  bool refused = false;  // --update cannot write it either
  std::string dumpJson;  // tests/d.json, none when empty
};

// On a small game: what a test may hold, and what it is told when it
// holds something else. --update writes nothing for a test it refuses.
TEST(GameTests, TellsWhatIsWrongWithATest) {
  // Printed by recursion, such a value would take the stack past its end.
  const std::string deep = std::string(400000, '[') + std::string(400000, ']');
  const std::vector<Case> cases = {
      {"passes", "seed 1\n", "--frames = 5\nexit = \"frames\"\nframes = 5\n", 0, "pass t\n"},
      {"differs", "seed 1\n", "--frames = 5\nexit = \"esc\"\nstate.actors[0].tileX = 99\n", 1,
       "FAIL t\n  exit: expected \"esc\", got \"frames\"\n  state.actors[0].tileX: expected 99, got "},
      {"whole list", "seed 1\n", "--frames = 5\nstate.lokal = [1]\n", 1, "  state.lokal: expected [1], got [0,0,"},
      {"no expect", "seed 1\n", "", 1, "FAIL t\n  no t.expect: quillmarsh-test --update writes one\n"},
      {"no seed", "100 down esc\n", "exit = \"esc\"\n", 1, "has no seed line", true},
      {"no end", "seed 1\n", "exit = \"esc\"\n", 1, "  quillmarsh refuses to play t.keys", true},
      {"no field", "seed 1\n", "--frames = 5\nstate.nosuch = 1\n", 1,
       "  state.nosuch: no such field in the state dump\n", true},
      {"no JSON", "seed 1\n", "--frames = 5\nexit = esc\n", 1, "  t.expect:2: exit: the value is not JSON", true},
      {"no field line", "seed 1\n", "--frames = 5\nhello\n", 1, "  t.expect:2: expected FIELD = VALUE\n", true},
      {"twice", "seed 1\n", "--frames = 5\nexit = 1\nexit = 2\n", 1, "  t.expect:3: exit is named twice\n", true},
      {"other option", "seed 1\n", "--record = x.keys\n", 1, "only --until-ms, --frames and --seed", true},
      {"option word", "seed 1\n", "--frames = 5 --record\n", 1, "--frames: expected a number", true},
      {"picture outside", "seed 1\n", "--frames = 5\nscreenshot = ../x.png\n", 1,
       "screenshot: expected a file name in tests/ ending in .png, found \"../x.png\"", true},
      {"dump outside", "seed 1\n", "--frames = 5\ndump = /tmp/x.json\n", 1, "dump: expected a file name in tests/",
       true},
      {"no picture", "seed 1\n", "--frames = 5\nscreenshot = gone.png\n", 1, "  screenshot gone.png: no such picture"},
      {"deep value", "seed 1\n", "--frames = 5\nstate.lokal = " + deep + "\n", 1,
       "  t.expect:2: state.lokal: the value is nested deeper than 512 levels\n", true},
      {"deep dump", "seed 1\n", "--frames = 5\ndump = d.json\n", 1,
       "  dump: d.json is nested deeper than 512 levels\n", false, deep},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempGameDir dir;
    writeMinimalGame(dir);
    fs::create_directory(dir.path() / "tests");
    writeText(dir.path() / "tests" / "t.keys", c.keys);
    if (!c.expect.empty()) writeText(dir.path() / "tests" / "t.expect", c.expect);
    if (!c.dumpJson.empty()) writeText(dir.path() / "tests" / "d.json", c.dumpJson);
    const ToolRun run = testGame(dir.path());
    EXPECT_EQ(run.exitCode, c.exitCode) << run.out << run.err;
    EXPECT_TRUE(has(run.out + run.err, c.says)) << run.out << run.err;
    if (!c.refused) continue;
    const std::set<std::string> before = regularFilesBelow(dir.path());
    EXPECT_EQ(testGame(dir.path(), true).exitCode, 1);
    EXPECT_EQ(regularFilesBelow(dir.path()), before);
  }
}

TEST(GameTests, UsageErrorsExitTwoAndAGameWithoutTestsPasses) {
  TempGameDir dir;
  writeMinimalGame(dir);
  EXPECT_EQ(runTool(testTool(), {}).exitCode, 2);
  EXPECT_EQ(runTool(testTool(), {""}).exitCode, 2);
  EXPECT_EQ(runTool(testTool(), {(dir.path() / "missing").string()}).exitCode, 2);
  EXPECT_EQ(runTool(testTool(), {"--bogus", dir.path().string()}).exitCode, 2);
  const ToolRun none = testGame(dir.path());
  EXPECT_EQ(none.exitCode, 0);
  EXPECT_TRUE(has(none.out, "no tests")) << none.out;
}

}  // namespace
}  // namespace qm::test
