// A run passes the lines under a failed condition in one sweep; the state it
// leaves is that of the same lines carried out one by one.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "script/script_runner.h"
#include "support/temp_game.h"

namespace qm {
namespace {

TEST(HeldLines, LeaveTheStateOfLinesProcessedOneByOne) {
  // The fixed seed makes a failing trial come back with the same script. Both ends of the range
  // count, so pick(0, 6) gives one of seven values.
  std::mt19937 rng(9);
  auto pick = [&rng](int lo, int hi) { return lo + static_cast<int>(rng() % static_cast<unsigned>(hi - lo + 1)); };
  const std::vector<std::string> pool = {"iflokal (1)=1", "iflokal (1)=0", "iflokal (2)=1", "end",    "end",
                                         "rem a note",    "",              "lokal (1)=1",   "lokal (1)=0",
                                         "lokal (2)=1",   "lokal (2)=0",   "lokal (3)=7",   "endless"};
  // The two ends of int16_t stand beside ordinary depths, so block lines also meet a counter with
  // no room left on one side.
  const int16_t depths[] = {0, 0, 1, 2, -1, 32767, -32768};
  test::HeadlessGame game;
  Game& g = game.g();
  for (int trial = 0; trial < 300; ++trial) {
    std::vector<std::string> lines;
    std::string file;
    for (int n = pick(1, 60); n > 0; --n) {
      lines.push_back(pool[static_cast<size_t>(pick(0, static_cast<int>(pool.size()) - 1))]);
      file += lines.back() + "\r\n";
    }
    game.dir.write("script\\mainscr.txt", file);
    g.blockDepth = depths[pick(0, 6)];
    for (int k = 1; k <= 3; ++k) g.lokal[static_cast<size_t>(k)] = static_cast<uint8_t>(pick(0, 1));
    // Copied after the depth and lokal values are set and before the run: g carries its state from
    // trial to trial, and both sides must start alike.
    Game oneByOne = g;
    runScript(g);
    // A run starts with this at 1; the line-by-line side has no run around it, so it is set by
    // hand.
    oneByOne.scriptExecuting = 1;
    for (const std::string& line : lines) processScriptLine(oneByOne, line);
    SCOPED_TRACE("trial " + std::to_string(trial) + ":\n" + file);
    ASSERT_EQ(g.blockDepth, oneByOne.blockDepth);
    ASSERT_EQ(g.scriptExecuting, oneByOne.scriptExecuting);
    ASSERT_EQ(g.lokal, oneByOne.lokal);
  }
}

}  // namespace
}  // namespace qm
