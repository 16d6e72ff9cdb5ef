// docs/start-values.md against the engine's own start values.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "core/run_context.h"
#include "screens/position_line.h"
#include "screens/status_screen.h"
#include "support/child_process.h"

namespace qm::test {
namespace {

// The cells of the table rows that follow the header line beginning `header`.
std::vector<std::vector<std::string>> tableAfter(const std::string& header) {
  std::istringstream in(readText(std::filesystem::path(QM_SOURCE_DIR) / "docs/start-values.md"));
  std::vector<std::vector<std::string>> rows;
  bool inTable = false;
  for (std::string line; std::getline(in, line);) {
    // The header only switches the reading on. If it is not found, the result is empty and the
    // caller's comparison fails.
    if (line.starts_with(header)) {
      inTable = true;
      continue;
    }
    if (!inTable || line.starts_with("|---")) continue;
    // The first line that is no table row ends the table, so later tables are not read into it.
    if (!line.starts_with("|")) break;
    std::vector<std::string> cells;
    // The leading bar is dropped so that no empty first cell arises, and the closing bar adds
    // none: "| a | 5 |" gives "a" and "5". Every cell must hold some text, since substr throws on
    // a blank one.
    std::istringstream parts(line.substr(1));
    for (std::string cell; std::getline(parts, cell, '|');)
      cells.push_back(cell.substr(cell.find_first_not_of(' '), cell.find_last_not_of(' ') - cell.find_first_not_of(' ') + 1));
    rows.push_back(cells);
  }
  return rows;
}

// Cuts a fixed-size text at its first NUL, or takes all of it if there is none. An empty text
// becomes "(none)", the way the table writes it.
std::string fixedOrNone(std::string_view text) {
  const std::string s(text.substr(0, text.find('\0')));
  return s.empty() ? "(none)" : s;
}

struct StartState {
  // The state member is created by its own initializer before this body runs, so the pointer is
  // already valid here.
  StartState() { setStartValues(*state, DeveloperSettings{}); }
  std::unique_ptr<Game> state = std::make_unique<Game>();
};

TEST(StartValuesDoc, TheCharacterTableIsTheEngines) {
  StartState start;
  const GameState& g = *start.state;
  const auto rows = tableAfter("| character |");
  // Has to stop the test on a mismatch, because the rows serve as indexes into actors below.
  ASSERT_EQ(rows.size(), size_t(g.actorCount));
  for (size_t i = 0; i < rows.size(); ++i) {
    const Actor& a = g.actors[i];
    // The order must be that of the table's columns. The first is the character number, one more
    // than the index.
    const std::vector<std::string> expected = {std::to_string(i + 1), std::to_string(a.tileX), std::to_string(a.tileY),
                                               std::to_string(a.sheet), fixedOrNone({a.mode.data(), a.mode.size()}),
                                               std::to_string(a.avoidance),
                                               fixedOrNone({a.spriteFile.data(), a.spriteFile.size()})};
    EXPECT_EQ(rows[i], expected) << "character " << i + 1;
  }
}

TEST(StartValuesDoc, ThePlayersStatisticsAreTheEngines) {
  StartState start;
  const Actor& p = start.state->actors[0];
  const std::vector<std::vector<std::string>> expected = {
      {"health", std::to_string(p.health), std::to_string(p.maxHealth)},
      {"stamina", std::to_string(p.stamina), std::to_string(p.maxStamina)},
      {"strength", std::to_string(p.strength), std::to_string(p.maxStrength)},
      {"dexterity", std::to_string(p.dexterity), std::to_string(p.maxDexterity)},
      {"resistance", std::to_string(p.resistance), std::to_string(p.maxResistance)},
      {"knockdown", std::to_string(p.knockdown), std::to_string(p.maxKnockdown)}};
  // Comparing the whole table at once also catches a row that is missing, added or out of order.
  EXPECT_EQ(tableAfter("| statistic |"), expected);
}

// The indented blocks of the section `heading`, one vector of lines each.
std::vector<std::vector<std::string>> codeBlocksOf(const std::string& heading) {
  std::istringstream in(readText(std::filesystem::path(QM_SOURCE_DIR) / "docs/start-values.md"));
  std::vector<std::vector<std::string>> blocks;
  bool inSection = false, inBlock = false;
  for (std::string line; std::getline(in, line);) {
    // Any line starting with "#" decides anew, so the section also ends at a subheading. The
    // heading must match the whole line.
    if (line.starts_with("#")) inSection = line == heading;
    const bool code = inSection && line.starts_with("    ");
    // A block opens only on the change from other text to indented text. A blank line inside an
    // example would therefore split it in two.
    if (code && !inBlock) blocks.emplace_back();
    if (code) blocks.back().push_back(line.substr(4));
    inBlock = code;
  }
  return blocks;
}

TEST(StartValuesDoc, TheTextsTheScreenShowsByItselfAreTheEngines) {
  StartState start;
  const auto blocks = codeBlocksOf("## What the screen shows by itself");
  // The blocks are indexed next, so any other number has to end the test here.
  ASSERT_EQ(blocks.size(), 2u);
  // A block of exactly one line, which must equal the position line in full.
  EXPECT_EQ(blocks[0], std::vector<std::string>{positionLineText(*start.state)});
  EXPECT_EQ(blocks[1], statLines(start.state->actors[0]));
}

}  // namespace
}  // namespace qm::test
