// quillmarsh-bench: its summary keeps one fixed line per figure, in a fixed
// order, whatever the machine; the game folder is only read.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <sstream>

#include "support/minimal_game.h"
#include "support/run_tool.h"
#include "support/temp_game.h"

namespace qm::test {
namespace {

namespace fs = std::filesystem;

// The path is built on the first call and kept, so the reference stays valid until the program
// ends.
const fs::path& benchTool() {
  static const fs::path path = fs::path(QM_BINARY_DIR) / "tools/bench/quillmarsh-bench";
  return path;
}

// A newline at the end of the text adds no empty line, so the size of the result is the number of
// printed lines.
std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) out.push_back(line);
  return out;
}

// Every file below the folder with its bytes.
std::map<std::string, std::vector<uint8_t>> contents(const TempGameDir& dir) {
  // The map is sorted by name, so two snapshots compare equal whatever order the folder is walked
  // in. Folders are left out: a new empty one would go unnoticed.
  std::map<std::string, std::vector<uint8_t>> out;
  for (const auto& entry : fs::recursive_directory_iterator(dir.path()))
    if (entry.is_regular_file()) {
      const std::string name = fs::relative(entry.path(), dir.path()).string();
      out[name] = dir.read(name);
    }
  return out;
}

// A skip in SetUp also keeps the test body from running, so a build without the tool reports
// skipped tests and not failed ones.
class BenchTool : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!fs::exists(benchTool())) GTEST_SKIP() << "built without the benchmarks";
  }
};

TEST_F(BenchTool, PrintsTheEightFiguresInTheirFixedFormatAndOrder) {
  TempGameDir game;
  writeMinimalGame(game);
  const auto before = contents(game);
  const ToolRun run = runTool(benchTool(), {"--game-dir", game.path().string(), "--quick"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const std::vector<std::string> got = lines(run.out);
  const char* names[] = {"floor",          "putImage_fast",     "putImage_literal", "drawWorld_fast",
                         "drawWorld_literal", "script_run",    "main_pass",        "startup"};
  // This must stop the test on a wrong count, because the loop indexes names by the printed lines.
  ASSERT_EQ(got.size(), std::size(names)) << run.out;
  for (size_t i = 0; i < got.size(); ++i) {
    // regex_match has to cover the whole line, so extra text fails too. Line i must carry name i,
    // which checks the order; the figures themselves are left open.
    const std::regex format("bench: " + std::string(names[i]) + R"( median_us=\d+\.\d{3} floor_ratio=\d+\.\d{2})");
    EXPECT_TRUE(std::regex_match(got[i], format)) << got[i];
  }
  // The floor is measured against itself, so its ratio is 1.00 on any machine.
  EXPECT_TRUE(got[0].ends_with(" floor_ratio=1.00")) << got[0];
  EXPECT_TRUE(contents(game) == before) << "the game folder was changed";
}

TEST_F(BenchTool, AGameThatCannotStartIsAnErrorNamingTheFile) {
  TempGameDir game;
  writeMinimalGame(game);
  // One missing file makes a game that is found but cannot start, which gives 1. The folder that
  // does not exist, at the end, is a usage error and gives 2.
  fs::remove(game.real("tiles\\tiles.pal"));
  const ToolRun run = runTool(benchTool(), {"--game-dir", game.path().string(), "--quick"});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_TRUE(run.out.empty()) << run.out;
  EXPECT_NE(run.err.find("quillmarsh-bench: "), std::string::npos) << run.err;
  EXPECT_NE(run.err.find("tiles.pal"), std::string::npos) << run.err;
  EXPECT_EQ(runTool(benchTool(), {"--game-dir", (game.path() / "absent").string()}).exitCode, 2);
}

}  // namespace
}  // namespace qm::test
