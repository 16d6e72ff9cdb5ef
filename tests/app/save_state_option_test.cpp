// --load-state, --save-state and --save-state-at through the built programs:
// what a changed game, the editor and a run that ends too soon make of them.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/save_state_option_fixture.h"

namespace qm {
namespace {

using test::readText;
using test::runProgramToEnd;
using test::SaveStateOption;
using test::writeText;

TEST_F(SaveStateOption, AChangedGameIsToldAndTheRunGoesOn) {
  // The state was saved in SetUp under the old script text, so this one file no longer matches it.
  // That earns a warning naming the file, and the run still ends with 0.
  game.write("script\\mainscr.txt", "rem the author's edit\r\n");
  const test::ProgramResult r = run(game, {"--frames", "40", "--load-state", saved});
  EXPECT_EQ(r.exitCode, 0) << r.output;
  EXPECT_NE(r.output.find("warning: " + saved + ": the game has changed since this state was saved (script\\mainscr.txt)"),
            std::string::npos)
      << r.output;
}

TEST_F(SaveStateOption, TheEditorLoadsNoStateOfTheGame) {
  // Folder and state are the ones the game itself accepts; only the program differs, so the
  // refusal comes from the saved developer settings.
  const test::ProgramResult r = run(game, {"--frames", "40", "--load-state", saved}, "quillmarsh-editor");
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_NE(r.output.find("saved by a program of other developer settings (the game)"), std::string::npos) << r.output;
}

TEST_F(SaveStateOption, APassTheRunNeverEndsIsToldAndFailsTheRun) {
  const std::string late = work.real("late.qmstate").string();
  // Thirty frames are over long before pass 500. The run itself works, so the unwritten state
  // gives 1, while the negative pass number further down is refused as an option with 2.
  const test::ProgramResult r = run(game, {"--frames", "30", "--save-state-at", "500", late});
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_NE(r.output.find(late + ": not written: the run did not reach the end of pass 500"), std::string::npos)
      << r.output;
  EXPECT_FALSE(std::filesystem::exists(late));
  const test::ProgramResult bad = run(game, {"--frames", "30", "--save-state-at", "-3", late});
  EXPECT_EQ(bad.exitCode, 2) << bad.output;
}

}  // namespace
}  // namespace qm
