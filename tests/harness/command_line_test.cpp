#include "harness/command_line.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "support/temp_game.h"

namespace qm {
namespace {

// The checks of names that must exist read them as UTF-8 and say what the
// library's own checks say, word for word.
TEST(CommandLine, ExistingFileAndFolderSayWhatTheLibrarysChecksSay) {
  test::TempGameDir dir;
  std::ofstream(dir.path() / "file.txt") << "x";
  const std::vector<std::string> names = {dir.path().string(), (dir.path() / "file.txt").string(),
                                          (dir.path() / "missing").string()};
  for (const std::string& name : names) {
    std::string forLibrary = name;
    EXPECT_EQ(existingFolder()(name), CLI::ExistingDirectory(forLibrary)) << name;
    EXPECT_EQ(existingFile()(name), CLI::ExistingFile(forLibrary)) << name;
  }
}

}  // namespace
}  // namespace qm
