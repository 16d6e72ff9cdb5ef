#pragma once
// Checks a script file of a game folder with the engine's own field reader,
// line classifier, command and condition code, run on a scratch game state
// so that nothing is drawn, played or written.
#include <filesystem>
#include <string>
#include <vector>

#include "findings.h"

namespace qm::tools {

// `fileName` is the name inside script\ ("mainscr.txt"). Findings in line order.
std::vector<Finding> checkScriptFile(const std::filesystem::path& gameDir, const std::string& fileName);

}  // namespace qm::tools
