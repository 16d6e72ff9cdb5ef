#pragma once
// Text boxes: lines longer than the box, and two boxes that can open in the
// same run (the second writes over the first before it is shown).
#include <string>
#include <vector>

#include "findings.h"
#include "script_outline.h"

namespace qm::tools {

// `firstRun`: for each line, whether it can run in the game's first run.
std::vector<Finding> textBoxTraps(const std::string& file, const std::vector<ScriptLine>& lines,
                                  const ScriptOutline& outline, const std::vector<bool>& firstRun);

}  // namespace qm::tools
