#pragma once
// Commands and conditions that the engine carries out without complaint
// but that do not do what their author meant.
#include <string>
#include <vector>

#include "findings.h"
#include "script_outline.h"

namespace qm::tools {

// `actorCount`: how many characters the game draws and moves.
std::vector<Finding> commandTraps(const std::string& file, const std::vector<OutlineLine>& outline, int actorCount);

}  // namespace qm::tools
