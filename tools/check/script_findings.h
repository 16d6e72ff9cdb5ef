#pragma once
// Everything the checker says about one script: its lines as the engine
// reads them, and the traps of the language.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "files/game_files.h"
#include "findings.h"

namespace qm::tools {

// `fileName` is the name inside script\ ("mainscr.txt"); `text` the file's
// bytes when they come from elsewhere than the folder (an editor), else the
// file is read. Switched scripts are read from the folder. Findings in line order.
std::vector<Finding> scriptFindings(const GameFiles& files, const std::string& fileName,
                                    std::optional<std::vector<uint8_t>> text = std::nullopt);

}  // namespace qm::tools
