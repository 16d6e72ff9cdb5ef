#pragma once
// The checked files over a temporary game folder holding one script, shared
// by the test files of the checked files.
#include <gtest/gtest.h>

#include <string>

#include "files/checked_files.h"
#include "support/file_edits.h"
#include "support/temp_game.h"

namespace qm::test {

constexpr size_t kLimit = 1 << 20;

inline std::string text(const SharedBytes& bytes) { return std::string(bytes->begin(), bytes->end()); }

struct CheckedFilesTest : ::testing::Test {
  TempGameDir dir;
  GameFiles files{dir.path()};
  VirtualClock clock;
  CheckedFiles checked{files, clock, anHourLater()};
  CheckedFilesTest() { dir.write("script\\a.txt", "first\r\n"); }
};

}  // namespace qm::test
