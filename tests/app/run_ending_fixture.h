#pragma once
// The game and work folders of the run-ending cases, and a headless run
// that goes on for a long while.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "support/child_process.h"
#include "support/minimal_game.h"
#include "support/temp_game.h"

namespace qm::test {

struct RunEnding : ::testing::Test {
  void SetUp() override { test::writeMinimalGame(game); }
  std::string out(const std::string& name) const { return work.real(name).string(); }
  // A headless run that goes on for a long while.
  std::unique_ptr<test::ChildProcess> startLongRun() const {
    test::writeText(work.real("in.keys"), "10 down right\n30 up right\n");
    return std::make_unique<test::ChildProcess>(std::vector<std::string>{
        test::builtProgram(), "--headless", "--game-dir", game.path().string(), "--frames", "1000000000", "--keys",
        out("in.keys"), "--record", out("rec.keys"), "--dump-state", out("end.json")});
  }
  test::TempGameDir game, work;
};

}  // namespace qm::test
