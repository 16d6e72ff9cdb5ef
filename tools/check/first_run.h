#pragma once
// Which lines can be carried out in the game's first script run: every
// lokal value is 0 then unless a line before set it, the player stands on
// the start cell unless a line before moved somebody, and nobody has talked.
// A switched script run on the way is followed into its own file.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "script_outline.h"

namespace qm::tools {

// The lines of script\NAME, or nothing when there is no such file.
using SwitchedScriptReader = std::function<std::optional<std::vector<ScriptLine>>(const std::string& name)>;

// For each line of the main script: true when it can run in the first run.
std::vector<bool> firstRunReach(const std::vector<ScriptLine>& lines, const ScriptOutline& outline,
                                long startX, long startY, const SwitchedScriptReader& readSwitched);

}  // namespace qm::tools
