#pragma once
// The block counter over two runs of a file one after the other: text lines
// that become block lines when their text box is skipped, and a counter
// that does not come back to 0 when every condition fails.
#include <string>
#include <vector>

#include "findings.h"
#include "script_outline.h"

namespace qm::tools {

std::vector<Finding> blockTraps(const std::string& file, const std::vector<ScriptLine>& lines,
                                const ScriptOutline& outline);

}  // namespace qm::tools
