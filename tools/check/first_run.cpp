#include "first_run.h"

#include <set>

#include "conditions_outline.h"
#include "script/arguments.h"

namespace qm::tools {

namespace {

struct FirstRun {
  long startX = 0, startY = 0;
  std::set<std::pair<long, long>> lokalSet;  // (index, value) some line before may have set
  bool moved = false;                        // some line before may have placed a character
  std::set<std::string> walked;              // switched files followed once each
  const SwitchedScriptReader* readSwitched = nullptr;

  bool mayHold(const ScriptLine& line) const {
    const Condition c = conditionOf(line);
    switch (c.kind) {
      case Condition::Lokal:
        // After lokal (3)=1 and then lokal (3)=0, tests for 1 and for 0 both still count as
        // possible.
        return c.b == 0 || lokalSet.count({long(c.a), long(c.b)}) > 0;
      case Condition::TalksTo:
        return c.a == 1;  // no talk is pending before the first run
      case Condition::Enters:
        return moved || inside(c.area, startX, startY);
      default:
        return true;
    }
  }

  // Walks a file in order; `reach` gets, for each line, whether it can run.
  void walk(const std::vector<ScriptLine>& lines, const ScriptOutline& outline, bool switched,
            std::vector<bool>& reach) {
    std::vector<bool> holds(lines.size(), false);
    reach.assign(lines.size(), false);
    for (size_t i = 0; i < lines.size(); ++i) {
      const OutlineLine& o = outline[i];
      // An if-line holds only where it runs, so the innermost tells for all.
      const bool run = !o.guard || holds[*o.guard];
      reach[i] = o.textOf ? reach[*o.textOf] : run;
      if (o.textOf || !run) continue;
      if (o.kind == LineKind::IfLine) holds[i] = mayHold(lines[i]);
      if (o.kind != LineKind::Command) continue;
      const std::string_view keyword = keywordOf(lines[i].lower);
      if (keyword == "lokal") {
        if (auto args = lokalArguments(lines[i].lower, keyword.size())) lokalSet.insert(*args);
      } else if (keyword == "setxpos" || keyword == "setypos") {
        moved = true;
      } else if (keyword == "switchscript" && !switched && lines[i].lower.size() >= 16) {
        const std::string name(betweenPositions(lines[i].lower, 15, lines[i].lower.size() - 1));
        if (!walked.insert(name).second) continue;
        if (std::optional<std::vector<ScriptLine>> other = (*readSwitched)(name)) {
          std::vector<bool> ignored;
          walk(*other, ScriptOutline(*other), true, ignored);
        }
      }
    }
  }
};

}  // namespace

std::vector<bool> firstRunReach(const std::vector<ScriptLine>& lines, const ScriptOutline& outline,
                                long startX, long startY, const SwitchedScriptReader& readSwitched) {
  FirstRun first{startX, startY, {}, false, {}, &readSwitched};
  std::vector<bool> reach;
  first.walk(lines, outline, false, reach);
  return reach;
}

}  // namespace qm::tools
