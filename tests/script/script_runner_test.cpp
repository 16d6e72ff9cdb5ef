/*
 * Checks how runs of a main script start, end and report faulty lines, and how a text box takes
 * its lines. A test writes the file through script(), runs it and looks at the state, or calls
 * failure() when the run must end with a fatal error. The fixture is new for each test, but runs
 * within one test share g, so block depth and the set of reported problems carry over between
 * them.
 */
#include "script/script_runner.h"

#include <gtest/gtest.h>

#include "core/fatal_error.h"
#include "script/prepared_script.h"
#include "support/temp_game.h"

namespace qm {
namespace {

struct RunnerTest : ::testing::Test {
  test::HeadlessGame game;
  Game& g = game.g();
  void script(const std::string& text) { game.dir.write("script\\mainscr.txt", text); }
  ErrorKind failure() {
    try {
      runScript(g);
    } catch (const FatalError& e) {
      EXPECT_NE(std::string(e.what()).find("script\\mainscr.txt"), std::string::npos) << e.what();
      return e.kind();
    }
    // ADD_FAILURE records the failure and goes on, so a value must still be returned; no caller
    // here expects FileAccess.
    ADD_FAILURE() << "the run did not fail";
    return ErrorKind::FileAccess;
  }
};

TEST_F(RunnerTest, MissingAndEmptyFilesEndTheRun) {
  // No file has been written yet at this point, which makes this the missing case. The empty file
  // then fails differently, while a lone line end already counts as one empty line and runs.
  EXPECT_EQ(failure(), ErrorKind::FileNotFound);
  script("");
  EXPECT_EQ(failure(), ErrorKind::InputPastEnd);
  EXPECT_FALSE(g.scriptFiles[0].open);
  script("\r\n");
  EXPECT_NO_THROW(runScript(g));
}

TEST_F(RunnerTest, TheFileIsReadAgainOnEveryRun) {
  script("lokal (1)=1\r\n");
  runScript(g);
  EXPECT_EQ(g.lokal[1], 1);
  script("lokal (1)=2\r\n");
  runScript(g);
  EXPECT_EQ(g.lokal[1], 2);
  EXPECT_FALSE(g.scriptFiles[0].open);
}

TEST_F(RunnerTest, ScriptExecutingIsOneAtTheStartOfEveryRunAndBlockDepthIsKept) {
  // lokal[9] is 0 here, so the condition fails and its block is left open. The next run carries
  // out its line all the same, because scriptExecuting is back at 1 while the depth stays 1.
  script("iflokal (9)=9\r\n");
  runScript(g);
  EXPECT_EQ(g.scriptExecuting, 0);
  EXPECT_EQ(g.blockDepth, 1);
  script("lokal (1)=1\r\n");
  runScript(g);
  EXPECT_EQ(g.lokal[1], 1);
  EXPECT_EQ(g.blockDepth, 1);
}

TEST_F(RunnerTest, ReadScriptLineGivesTheNextLineUnchanged) {
  script("textbox\r\nMiXeD, Case\r\n  Blanks  \r\nclosetextbox\r\n");
  // Drive the slot directly: the textbox command is the one real reader.
  g.scriptFiles[0].script = prepareScript(game.platform->checkedFiles().read("script\\mainscr.txt", 1 << 20));
  g.scriptFiles[0].name = "mainscr.txt";
  g.scriptFiles[0].open = true;
  EXPECT_EQ(readScriptLine(g), "textbox");
  EXPECT_EQ(readScriptLine(g), "MiXeD");
  EXPECT_EQ(readScriptLine(g), "Case");
  EXPECT_EQ(readScriptLine(g), "Blanks");
  EXPECT_EQ(readScriptLine(g), "closetextbox");
  // The comma made two fields of the second line, so the five reads above have used up the script.
  EXPECT_THROW(readScriptLine(g), FatalError);
}

TEST_F(RunnerTest, AFaultyLineIsReportedOncePerFileAndLine) {
  script("rem\r\nlokal (200)=1\r\nsetxpos 3\r\n");
  testing::internal::CaptureStderr();
  runScript(g);
  runScript(g);
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(err,
            "script\\mainscr.txt:2: lokal: index 200 outside 0..99; line ignored\n"
            "script\\mainscr.txt:3: setxpos: no character chosen (setcharacter 1..16 first); line ignored\n");
}

TEST_F(RunnerTest, ReportedLinesCountEveryKindOfLineEnd) {
  script("rem\nrem\rrem\r\n\r\nx,lokal (1)=300\r\n");
  testing::internal::CaptureStderr();
  runScript(g);
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(err.substr(0, err.find(' ')), "script\\mainscr.txt:5:");
}

TEST_F(RunnerTest, ManyFaultyLinesAreCountedInOneReading) {
  std::string text;
  // The same fault repeats, yet each line has its own number, so all 20,000 are reported.
  for (int i = 0; i < 20000; ++i) text += "lokal (200)=1\r\n";
  script(text);
  testing::internal::CaptureStderr();
  runScript(g);
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("script\\mainscr.txt:20000: "), std::string::npos);
  EXPECT_EQ(g.run.reportedScriptProblems.size(), 20000u);
}

TEST_F(RunnerTest, SwitchedScriptUsesTheSecondSlotAndItsTextBoxReadsFromIt) {
  // Reading the box from the first slot would take the lokal line as text; the checks on
  // textLines[0] and lokal[1] rule that out.
  script("switchscript (talk.txt)\r\nlokal (1)=1\r\n");
  game.dir.write("script\\talk.txt", "textbox\r\nFrom the switched file\r\nclosetextbox\r\n");
  runScript(g);
  EXPECT_EQ(g.textBoxOpen, 1);
  EXPECT_EQ(view(g.textLines[0]).substr(0, 22), "From the switched file");
  EXPECT_EQ(g.lokal[1], 1);
  EXPECT_EQ(g.inSwitchedScript, 0);
  EXPECT_FALSE(g.scriptFiles[1].open);
}

}  // namespace
}  // namespace qm
