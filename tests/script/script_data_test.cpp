// Every script file under tests/scripts/ is a test: its "rem given",
// "rem runs" and "rem expect" lines say what to set up and what the runs
// must leave behind (see script_expectations.h).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>

#include "core/fatal_error.h"
#include "script/script_expectations.h"
#include "script/script_runner.h"
#include "support/temp_game.h"

namespace qm {
namespace {

namespace fs = std::filesystem;

const fs::path kScripts = fs::path(QM_TESTS_DIR) / "scripts";

std::vector<uint8_t> fileBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<std::string> scriptTests() {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(kScripts))
    if (entry.is_regular_file() && entry.path().extension() == ".txt") names.push_back(entry.path().stem().string());
  std::sort(names.begin(), names.end());
  return names;
}

class ScriptData : public ::testing::TestWithParam<std::string> {};

TEST_P(ScriptData, LeavesWhatItsRemLinesExpect) {
  const std::vector<uint8_t> bytes = fileBytes(kScripts / (GetParam() + ".txt"));
  const test::ScriptExpectations want = test::readExpectations(bytes);
  ASSERT_FALSE(want.expected.empty() && want.fatal.empty() && want.reported.empty()) << "nothing expected";

  test::HeadlessGame game;
  Game& g = game.g();
  game.dir.write("script\\mainscr.txt", bytes);
  for (const auto& helper : fs::directory_iterator(kScripts / "helpers"))
    game.dir.write("script\\" + helper.path().filename().string(), fileBytes(helper.path()));
  for (auto& line : g.textLines) line = fixedText<32>("");  // as the title screen leaves them
  for (const auto& [name, value] : want.given) ASSERT_TRUE(test::setStateValue(g, name, value)) << name;

  testing::internal::CaptureStderr();
  std::string fatal;
  try {
    for (int run = 0; run < want.runs; ++run) runScript(g);
  } catch (const FatalError& e) {
    fatal = errorKindText(e.kind());
  }
  testing::internal::GetCapturedStderr();

  EXPECT_EQ(fatal, want.fatal);
  for (const auto& [name, value] : want.expected) EXPECT_EQ(test::stateValue(g, name), value) << name;
  // Every report expected, and none that was not.
  std::set<std::string> wanted;
  for (const std::string& where : want.reported) wanted.insert("script\\" + where);
  EXPECT_EQ(g.run.reportedScriptProblems, wanted);
}

INSTANTIATE_TEST_SUITE_P(Scripts, ScriptData, ::testing::ValuesIn(scriptTests()),
                         [](const auto& instance) { return instance.param; });

}  // namespace
}  // namespace qm
