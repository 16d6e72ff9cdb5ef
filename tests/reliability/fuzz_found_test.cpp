// Every input that once crashed a reader (or upset a sanitizer, hung, or
// wrote outside the game folder) is kept under fuzz_found/<reader>/ and fed
// to that reader again. Bad files may end the run with a fatal error; they
// must do nothing worse.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/child_process.h"
#include "support/reader_feeds.h"
#include "support/run_tool.h"
#include "support/temp_game.h"

namespace qm {
namespace {

namespace fs = std::filesystem;

struct FoundInput {
  std::string reader;
  fs::path file;
};

std::vector<FoundInput> foundInputs() {
  std::vector<FoundInput> out;
  const fs::path root = fs::path(QM_TESTS_DIR) / "reliability" / "fuzz_found";
  std::error_code ec;
  for (const auto& readerDir : fs::directory_iterator(root, ec))
    for (const auto& file : fs::directory_iterator(readerDir.path(), ec))
      if (file.is_regular_file()) out.push_back({readerDir.path().filename().string(), file.path()});
  std::sort(out.begin(), out.end(), [](const FoundInput& a, const FoundInput& b) { return a.file < b.file; });
  return out;
}

class FuzzFound : public testing::TestWithParam<FoundInput> {};

// The map tool's import runs as the tool itself: it exits 0 (imported) or 1
// (refused, with a message), never by a signal or a sanitizer report.
void importWithTheMapTool(const FoundInput& input) {
  const fs::path tool = test::builtProgram("tools/map/quillmarsh-map");
  if (!fs::exists(tool)) GTEST_SKIP() << "the map tool is not built";
  test::TempGameDir game;
  fs::create_directories(game.path() / "maps");
  const test::ToolRun run = test::runTool(tool, {"import", "--game-dir", game.path().string(), input.file.string()});
  EXPECT_TRUE(run.exitCode == 0 || run.exitCode == 1) << run.exitCode << "\n" << run.err;
  EXPECT_EQ(run.err.find("Sanitizer"), std::string::npos) << run.err;
  EXPECT_EQ(run.err.find("runtime error"), std::string::npos) << run.err;
}

TEST_P(FuzzFound, ReaderEndsCleanly) {
  const FoundInput& input = GetParam();
  if (input.reader == "tiled_import") return importWithTheMapTool(input);
  std::ifstream in(input.file, std::ios::binary);
  std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  test::TempGameDir outer;
  const fs::path game = outer.path() / "game";
  fs::create_directories(game);
  const test::ReaderFeed& feed = test::readerFeed(input.reader);
  feed.prepare(game);
  EXPECT_NO_THROW(feed.feed(game, bytes));
  // Nothing may appear beside the game folder.
  EXPECT_EQ(std::distance(fs::directory_iterator(outer.path()), fs::directory_iterator()), 1);
}

std::string caseName(const testing::TestParamInfo<FoundInput>& info) {
  std::string name = info.param.reader + "_" + info.param.file.filename().string();
  for (char& c : name)
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  return name;
}

GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(FuzzFound);
INSTANTIATE_TEST_SUITE_P(Inputs, FuzzFound, testing::ValuesIn(foundInputs()), caseName);

}  // namespace
}  // namespace qm
