// The trace of a run, line by line: every script under tests/traces/ is run
// with a trace attached, and what it writes must be its .trace file beside
// it. Scripts in tests/traces/helpers/ are there to be switched to.
#include "script/script_trace.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "script/script_expectations.h"
#include "script/script_runner.h"
#include "support/child_process.h"
#include "support/temp_game.h"

namespace qm {
namespace {

namespace fs = std::filesystem;

const fs::path kTraces = fs::path(QM_TESTS_DIR) / "traces";

std::vector<uint8_t> fileBytes(const fs::path& path) {
  // Binary mode keeps line ends as they are, since the scripts are copied byte for byte into the
  // game folder.
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  // A line end at the close of the text adds no empty last line, so a trace file may end with one.
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

std::vector<std::string> traceScripts() {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(kTraces))
    if (entry.is_regular_file() && entry.path().extension() == ".txt") names.push_back(entry.path().stem().string());
  // Directory order is unspecified; sorting gives the tests the same order everywhere. The listing
  // does not go into subfolders, so the helpers do not become tests themselves.
  std::sort(names.begin(), names.end());
  return names;
}

// A game state with a trace attached that keeps its lines.
struct TracedGame {
  test::HeadlessGame game;
  // g refers into game and so has to be declared after it.
  Game& g = game.g();
  std::vector<std::string> lines;
  int flushes = 0;
  // The callbacks hold this object's address, and the game state below points to this member. A
  // copied or moved TracedGame would still write into the old one, so it must stay where it was
  // made.
  ScriptTrace trace{{[this](const std::string& text) { lines.push_back(text); }, [this] { ++flushes; }}};
  TracedGame() {
    for (auto& line : g.textLines) line = fixedText<32>("");  // as the title screen leaves them
    g.run.scriptTrace = &trace;
  }
};

class ScriptTraceData : public ::testing::TestWithParam<std::string> {};

TEST_P(ScriptTraceData, WritesTheTraceBesideIt) {
  const std::vector<uint8_t> bytes = fileBytes(kTraces / (GetParam() + ".txt"));
  const test::ScriptExpectations setUp = test::readExpectations(bytes);
  TracedGame t;
  t.game.dir.write("script\\mainscr.txt", bytes);
  for (const auto& helper : fs::directory_iterator(kTraces / "helpers"))
    t.game.dir.write("script\\" + helper.path().filename().string(), fileBytes(helper.path()));
  // Given values are set before the first run. Any "rem expect" lines are parsed as well but not
  // checked here, as the trace file is the whole expectation.
  for (const auto& [name, value] : setUp.given) ASSERT_TRUE(test::setStateValue(t.g, name, value)) << name;
  for (int run = 0; run < setUp.runs; ++run) runScript(t.g);

  const std::vector<std::string> want = linesOf(test::readText(kTraces / (GetParam() + ".trace")));
  // Runs to the longer of the two lists, so a missing or surplus line is shown against "(no line)"
  // instead of being passed over.
  for (size_t i = 0; i < std::max(want.size(), t.lines.size()); ++i)
    EXPECT_EQ(i < t.lines.size() ? t.lines[i] : "(no line)", i < want.size() ? want[i] : "(no line)")
        << "trace line " << i + 1;
}

// The file's stem becomes part of the test name, and GoogleTest accepts only letters, digits and
// underscores there.
INSTANTIATE_TEST_SUITE_P(Traces, ScriptTraceData, ::testing::ValuesIn(traceScripts()),
                         [](const auto& instance) { return instance.param; });

TEST(ScriptTrace, ControlBytesOfAStrangersScriptAreWrittenEscaped) {
  TracedGame t;
  // The script holds the real escape byte, while the trace must show it as four printable
  // characters. The text is four bytes long, hence the two padding blanks in the expected value.
  t.game.dir.write("script\\mainscr.txt", "setcharacter 2\r\nsetnpc \x1b[2j\r\n");
  runScript(t.g);
  ASSERT_EQ(t.lines.size(), 2u);
  EXPECT_EQ(t.lines[1], "script\\mainscr.txt:2: character 2 mode \"follow\" -> \"\\x1b[2j  \"");
}

TEST(ScriptTrace, EachTopLevelLineThatWroteIsFlushedOnce) {
  TracedGame t;
  // The second line stores the value already there and adds no trace line, which leaves two. The
  // flushes still count 3, one for each line of the script.
  t.game.dir.write("script\\mainscr.txt", "lokal (1)=1\r\nlokal (1)=1\r\nlokal (2)=2\r\n");
  runScript(t.g);
  EXPECT_EQ(t.lines.size(), 2u);
  EXPECT_EQ(t.flushes, 3);
}

TEST(ScriptTrace, ChangesMadeBetweenRunsAreNotTheScripts) {
  TracedGame t;
  t.game.dir.write("script\\mainscr.txt", "lokal (1)=1\r\n");
  runScript(t.g);
  // The trace has to take 7 as the old value in the next run, without a line for the step from 1
  // to 7 or for the moved actor.
  t.g.lokal[1] = 7;         // as if the game had changed it between runs
  t.g.actors[0].tileX = 9;  // the player walked
  runScript(t.g);
  EXPECT_EQ(t.lines, (std::vector<std::string>{"script\\mainscr.txt:1: lokal (1) 0 -> 1",
                                               "script\\mainscr.txt:1: lokal (1) 7 -> 1"}));
}

TEST(ScriptTrace, WithoutATraceAttachedARunLeavesTheSameState) {
  const std::string script = "lokal (3)=4\r\nsetcharacter 2\r\nsetxpos 40\r\nsettile (1;2;0;9)\r\n";
  TracedGame traced;
  test::HeadlessGame plain;
  traced.game.dir.write("script\\mainscr.txt", script);
  plain.dir.write("script\\mainscr.txt", script);
  runScript(traced.g);
  runScript(plain.g());
  // Only state the four commands touch is compared, because TracedGame also blanks the text lines
  // and the plain game does not.
  EXPECT_EQ(traced.g.lokal, plain.g().lokal);
  EXPECT_EQ(traced.g.actors[1].tileX, plain.g().actors[1].tileX);
  EXPECT_EQ(traced.g.tileMap.cells, plain.g().tileMap.cells);
  // One trace line per command shows that the trace was really at work during the comparison.
  EXPECT_EQ(traced.lines.size(), 4u);
}

}  // namespace
}  // namespace qm
