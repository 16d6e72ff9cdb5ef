#pragma once
// What the checker found, and the two ways of printing it.
#include <cstddef>
#include <ostream>
#include <string>
#include <vector>

namespace qm::tools {

// A note tells what the engine makes of a line that does what it says;
// only warnings and errors make the check fail.
enum class Severity { Note, Warning, Error };

struct Finding {
  std::string file;  // game name: "script\mainscr.txt"
  size_t line = 0;   // 1-based line of the file
  Severity severity = Severity::Warning;
  std::string message;
};

// "script\mainscr.txt:12: warning: ...", one line each, as compilers write them.
void printCompilerStyle(std::ostream& out, const std::vector<Finding>& findings);
// {"files": [...], "findings": [{"file", "line", "severity", "message"}, ...]}
void printJson(std::ostream& out, const std::vector<std::string>& files, const std::vector<Finding>& findings);

// Whether any finding is a warning or an error.
bool anyFault(const std::vector<Finding>& findings);

}  // namespace qm::tools
