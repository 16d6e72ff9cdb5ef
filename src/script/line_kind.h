#pragma once
// What a script line is: a comment, an if-line, an end-line or a command.
#include <string>
#include <string_view>

namespace qm {

enum class LineKind { Comment, IfLine, EndLine, Command };

// A-Z become a-z; every other byte stays.
void lowerCaseInPlace(std::string& text);
// The same for the first `count` bytes only.
void lowerCasePrefix(std::string& text, size_t count);
bool equalsIgnoringCase(std::string_view text, std::string_view lowerCaseWord);

// Classifies a lower-cased line: empty or "rem..." is a comment, "if..." an
// if-line, "end..." an end-line, anything else a command line.
LineKind classifyLine(std::string_view line);

}  // namespace qm
