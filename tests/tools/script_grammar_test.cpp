// The editors' syntax grammar against the engine's keyword tables, so that
// a new command or condition cannot be left out of it.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <regex>
#include <set>

#include "script/commands.h"
#include "script/conditions.h"
#include "support/child_process.h"
#include "support/run_tool.h"

namespace qm::test {
namespace {

namespace fs = std::filesystem;

// The words of the first "(a|b|c)" group of a pattern.
std::set<std::string> alternatives(const std::string& pattern) {
  static const std::regex group(R"(\(([a-z]+(\|[a-z]+)*)\))");
  std::smatch m;
  if (!std::regex_search(pattern, m, group)) return {};
  std::set<std::string> words;
  std::istringstream parts(m[1].str());
  for (std::string word; std::getline(parts, word, '|');) words.insert(word);
  return words;
}

std::set<std::string> asSet(const std::vector<std::string_view>& words) { return {words.begin(), words.end()}; }

TEST(ScriptGrammar, NamesEveryCommandAndConditionOfTheTables) {
  std::ifstream in(fs::path(QM_SOURCE_DIR) / "tools/check/quillmarsh-script.tmLanguage.json");
  const nlohmann::json grammar = nlohmann::json::parse(in);
  EXPECT_EQ(grammar["scopeName"], "source.quillmarsh-script");
  const nlohmann::json& rules = grammar["repository"];
  // "textbox" has a rule of its own: its lines up to closetextbox are text.
  std::set<std::string> commands = alternatives(rules["commands"]["match"]);
  for (const std::string& word : alternatives(rules["textbox"]["begin"])) EXPECT_TRUE(commands.insert(word).second);
  EXPECT_EQ(commands, asSet(commandKeywords()));
  EXPECT_EQ(alternatives(rules["conditions"]["match"]), asSet(conditionKeywords()));
  // Every rule the top level names exists.
  for (const nlohmann::json& p : grammar["patterns"])
    EXPECT_TRUE(rules.contains(p["include"].get<std::string>().substr(1))) << p["include"];
}

// tests/editors/grammar.test.mjs: the grammar in a TextMate engine of the editors.
TEST(ScriptGrammar, ATextMateEngineGivesEachKindOfLineItsScopes) {
  const fs::path tests = fs::path(QM_SOURCE_DIR) / "tests/editors";
  if (!onPath("node")) GTEST_SKIP() << "node is not installed";
  if (!fs::exists(tests / "node_modules/shiki"))
    GTEST_SKIP() << "Shiki is not installed: npm ci in tests/editors (make deps-test does it)";
  const ToolRun run = runTool("node", {"--test", (tests / "grammar.test.mjs").string()});
  EXPECT_EQ(run.exitCode, 0) << run.out << run.err;
}

}  // namespace
}  // namespace qm::test
