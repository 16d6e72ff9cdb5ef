// The committed demo game must be exactly what its sources rebuild: the
// build regenerates it into demo-game/ (pictures, font, map, converted
// sheets) and every file there must match game/ byte for byte.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "support/temp_game.h"

namespace {

namespace fs = std::filesystem;
using qm::test::regularFilesBelow;

const fs::path committed = fs::path(QM_SOURCE_DIR) / "game";
const fs::path rebuilt = fs::path(QM_BINARY_DIR) / "demo-game";

// Binary mode keeps line ends untranslated, which both the byte comparison and the CR LF check
// depend on.
std::vector<char> bytesOf(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(DemoGameFiles, RebuildMatchesTheCommittedFolder) {
  ASSERT_TRUE(fs::is_directory(rebuilt)) << "the build did not regenerate " << rebuilt;
  const auto names = regularFilesBelow(rebuilt);
  // Comparing the two lists catches a file missing on either side; the check does not stop the
  // test, so the contents are still compared.
  EXPECT_EQ(names, regularFilesBelow(committed)) << "run `make art` and commit game/";
  for (const auto& name : names) {
    // A file absent from the committed folder already failed the list comparison and is not
    // reported again as differing.
    if (!fs::exists(committed / name)) continue;
    EXPECT_TRUE(bytesOf(rebuilt / name) == bytesOf(committed / name))
        << name << " differs from what its source rebuilds; run `make art`";
  }
}

// Only the presence of these files in the committed folder is checked, not their contents.
TEST(DemoGameFiles, HoldsEveryFileTheGameReadsAtStart) {
  for (const char* name : {"font/type02.txt", "font/type02.bmp", "tiles/title.bmp", "tiles/tiles.bmp",
                           "tiles/stats.bmp", "tiles/letter.bmp", "tiles/villmap.bmp", "data/date/date.txt",
                           "maps/rpgmap.dat", "script/mainscr.txt", "script/inn.txt"})
    EXPECT_TRUE(fs::exists(committed / name)) << name;
}

TEST(DemoGameFiles, ScriptsEndTheirLinesWithCrLf) {
  for (const auto& e : fs::directory_iterator(committed / "script")) {
    const auto bytes = bytesOf(e.path());
    // Calling back() on an empty vector is undefined, so an empty script ends the test first.
    ASSERT_FALSE(bytes.empty()) << e.path();
    EXPECT_EQ(bytes.back(), '\n') << e.path();
    for (size_t i = 0; i < bytes.size(); ++i)
      if (bytes[i] == '\n') {
        // Testing i > 0 first keeps a line feed at the very start from reading before the data;
        // such a file fails as well.
        ASSERT_TRUE(i > 0 && bytes[i - 1] == '\r') << e.path() << " byte " << i;
      }
  }
}

}  // namespace
