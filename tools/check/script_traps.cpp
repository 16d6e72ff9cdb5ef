/*
 * Cuts the script into lines, builds the outline over them and hands both to separate checks,
 * whose findings are merged by line number.
 */
#include "script_traps.h"

#include <algorithm>
#include <memory>

#include "core/game_state.h"
#include "block_traps.h"
#include "command_traps.h"
#include "text_box_traps.h"

namespace qm::tools {

namespace {

std::unique_ptr<GameState> startState() {
  auto g = std::make_unique<GameState>();  // large tables: off the stack
  setStartValues(*g, DeveloperSettings{});
  return g;
}

}  // namespace

std::vector<Finding> checkScriptTraps(const std::string& file, const std::vector<uint8_t>& bytes,
                                      const SwitchedScriptReader& readSwitched) {
  const std::unique_ptr<GameState> start = startState();
  // The outline keeps pointers to these elements, so the vector must stay alive and unchanged
  // while the outline is used.
  const std::vector<ScriptLine> lines = readScriptLines(bytes);
  const ScriptOutline outline(lines);
  const std::vector<bool> firstRun =
      firstRunReach(lines, outline, start->actors[0].tileX, start->actors[0].tileY, readSwitched);
  std::vector<Finding> findings = blockTraps(file, lines, outline);
  for (std::vector<Finding> more :
       {textBoxTraps(file, lines, outline, firstRun), commandTraps(file, outline, *start)})
    findings.insert(findings.end(), more.begin(), more.end());
  // Being stable, this keeps block findings first on a shared line, then text box ones, then
  // command ones.
  std::stable_sort(findings.begin(), findings.end(), [](const Finding& a, const Finding& b) { return a.line < b.line; });
  return findings;
}

}  // namespace qm::tools
