#pragma once
// The tests of a game folder: every tests/NAME.keys played headless and its
// end compared with tests/NAME.expect (and the path the scripts took with
// tests/NAME.trace, when there is one), or, with `update`, those files
// written anew from the run.
#include <filesystem>
#include <iostream>

namespace qm::gametest {

// The test files read are at most this many and this large.
constexpr size_t kMostTests = 1000;
constexpr size_t kLongestExpect = 1u << 20;
constexpr size_t kLongestTestFile = 64u << 20;

// One line per test on `out`, the differences under it. Returns 0 when
// every test passed (or was written), 1 when one failed, 2 when the folder
// cannot be tested, 128 + N when the stop signal N came.
int runGameTests(const std::filesystem::path& gameDir, bool update, std::ostream& out);

}  // namespace qm::gametest
