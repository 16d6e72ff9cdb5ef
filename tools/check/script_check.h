#pragma once
// Checks a script file of a game folder with the engine's own field reader,
// line classifier and the parse step of its commands and conditions, so
// that nothing is carried out, drawn, played or written.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "findings.h"

namespace qm::tools {

// `fileName` is the name inside script\ ("mainscr.txt"). Findings in line order.
std::vector<Finding> checkScriptFile(const std::filesystem::path& gameDir, const std::string& fileName);
// The same for the file's text as given (an editor's unsaved text).
std::vector<Finding> checkScriptText(const std::filesystem::path& gameDir, const std::string& fileName,
                                     std::vector<uint8_t> bytes);

}  // namespace qm::tools
