#pragma once
// The ways the script language goes wrong without a word: each a warning
// with what will happen and what to write instead.
#include <cstdint>
#include <string>
#include <vector>

#include "findings.h"
#include "first_run.h"

namespace qm::tools {

// `file` is the game name ("script\mainscr.txt"); findings in line order.
// `readSwitched` gives the files that "switchscript" lines name.
std::vector<Finding> checkScriptTraps(const std::string& file, const std::vector<uint8_t>& bytes,
                                      const SwitchedScriptReader& readSwitched);

}  // namespace qm::tools
