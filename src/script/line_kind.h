#pragma once
// What a script line is: a comment, an if-line, an end-line or a command.
#include <string_view>

#include "core/lower_case.h"

namespace qm {

enum class LineKind { Comment, IfLine, EndLine, Command };

// Classifies a lower-cased line: empty or "rem..." is a comment, "if..." an
// if-line, "end..." an end-line, anything else a command line.
LineKind classifyLine(std::string_view line);

}  // namespace qm
