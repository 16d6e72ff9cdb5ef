/*
 * Runs parseRunOptions on made-up command lines and looks at the state panel flag it leaves.
 */
#include "harness/run_options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/temp_game.h"

namespace qm {
namespace {

// args is a copy, so argv can point into its strings; the program name goes in first, because
// inserting later would move them.
std::optional<int> parse(std::vector<std::string> args, RunOptions& out) {
  args.insert(args.begin(), "quillmarsh");
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  return parseRunOptions(static_cast<int>(argv.size()), argv.data(), "quillmarsh", out);
}

// The state panel has one name; the old one still starts it.
TEST(RunOptions, TheStatePanelUnderItsNameAndItsOldOne) {
  test::TempGameDir game;
  for (const char* option : {"--state-panel", "--debug-overlay"}) {
    // Fresh for each name, so the first cannot leave the flag set for the second.
    RunOptions out;
    EXPECT_EQ(parse({option, "--game-dir", game.path().string()}, out), std::nullopt) << option;
    EXPECT_TRUE(out.statePanel) << option;
  }
  RunOptions out;
  EXPECT_EQ(parse({"--game-dir", game.path().string()}, out), std::nullopt);
  EXPECT_FALSE(out.statePanel);
}

}  // namespace
}  // namespace qm
