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

namespace {

namespace fs = std::filesystem;

const fs::path committed = fs::path(QM_SOURCE_DIR) / "game";
const fs::path rebuilt = fs::path(QM_BINARY_DIR) / "demo-game";

std::vector<char> bytesOf(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::set<std::string> filesBelow(const fs::path& root) {
  std::set<std::string> names;
  for (const auto& e : fs::recursive_directory_iterator(root))
    if (e.is_regular_file()) names.insert(fs::relative(e.path(), root).generic_string());
  return names;
}

TEST(DemoGameFiles, RebuildMatchesTheCommittedFolder) {
  ASSERT_TRUE(fs::is_directory(rebuilt)) << "the build did not regenerate " << rebuilt;
  const auto names = filesBelow(rebuilt);
  EXPECT_EQ(names, filesBelow(committed)) << "run `make art` and commit game/";
  for (const auto& name : names) {
    if (!fs::exists(committed / name)) continue;
    EXPECT_TRUE(bytesOf(rebuilt / name) == bytesOf(committed / name))
        << name << " differs from what its source rebuilds; run `make art`";
  }
}

TEST(DemoGameFiles, HoldsEveryFileTheGameReadsAtStart) {
  for (const char* name : {"font/type02.txt", "font/type02.bmp", "tiles/title.bmp", "tiles/tiles.bmp",
                           "tiles/stats.bmp", "tiles/letter.bmp", "tiles/villmap.bmp", "data/date/date.txt",
                           "maps/rpgmap.dat", "script/mainscr.txt", "script/inn.txt"})
    EXPECT_TRUE(fs::exists(committed / name)) << name;
}

TEST(DemoGameFiles, ScriptsEndTheirLinesWithCrLf) {
  for (const auto& e : fs::directory_iterator(committed / "script")) {
    const auto bytes = bytesOf(e.path());
    ASSERT_FALSE(bytes.empty()) << e.path();
    EXPECT_EQ(bytes.back(), '\n') << e.path();
    for (size_t i = 0; i < bytes.size(); ++i)
      if (bytes[i] == '\n') {
        ASSERT_TRUE(i > 0 && bytes[i - 1] == '\r') << e.path() << " byte " << i;
      }
  }
}

}  // namespace
