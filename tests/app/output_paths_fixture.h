#pragma once
// A minimal game and a work folder for the output-path cases; a short
// headless run that writes where it is told.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/child_process.h"
#include "support/minimal_game.h"
#include "support/temp_game.h"

namespace qm::test {

class OutputPaths : public ::testing::Test {
 protected:
  void SetUp() override { test::writeMinimalGame(game); }
  std::string out(const std::string& name) const { return work.real(name).string(); }
  test::ProgramResult run(std::vector<std::string> args) const {
    std::vector<std::string> all = {"--game-dir", game.path().string(), "--headless", "--frames", "3"};
    all.insert(all.end(), args.begin(), args.end());
    return test::runProgramToEnd(all);
  }
  // Character devices, for the cases that have them (output_devices_test.cpp).
  bool isCharacterDevice(const std::string& path) const;
  std::string device(unsigned minor, const char* name) const;

  test::TempGameDir game;
  test::TempGameDir work;
};

}  // namespace qm::test
