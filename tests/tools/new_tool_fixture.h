#pragma once
// A game quillmarsh-new has just written into "my game" in a temporary folder.
#include <gtest/gtest.h>

#include <filesystem>

#include "support/child_process.h"
#include "support/temp_game.h"

namespace qm::test {

class NewTool : public ::testing::Test {
 protected:
  void SetUp() override {
    const ProgramResult r = runProgramToEnd({game.string()}, "tools/new/quillmarsh-new");
    ASSERT_EQ(r.exitCode, 0) << r.output;
  }
  TempGameDir dir;
  std::filesystem::path game = dir.path() / "my game";
};

}  // namespace qm::test
