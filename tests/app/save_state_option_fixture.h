#pragma once
// A minimal game with a state saved from it after 20 frames, and the built
// programs run on a game folder.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/child_process.h"
#include "support/minimal_game.h"
#include "support/temp_game.h"

namespace qm::test {

class SaveStateOption : public ::testing::Test {
 protected:
  void SetUp() override {
    test::writeMinimalGame(game, "rem the game's script\r\n");
    const test::ProgramResult r = run(game, {"--frames", "20", "--seed", "5", "--save-state", saved});
    ASSERT_EQ(r.exitCode, 0) << r.output;
  }
  test::ProgramResult run(const test::TempGameDir& folder, std::vector<std::string> args,
                          const std::string& program = "quillmarsh") const {
    std::vector<std::string> all = {"--game-dir", folder.path().string(), "--headless"};
    all.insert(all.end(), args.begin(), args.end());
    return runProgramToEnd(all, program);
  }

  test::TempGameDir game;
  test::TempGameDir work;
  const std::string saved = work.real("run.qmstate").string();
};

}  // namespace qm::test
