/*
 * Prints a list of findings either as compiler-style lines or as one JSON object, and reduces it
 * to pass or fail. Both printers take their severity words from the same helper. The line form
 * sends names and messages through the printable-text functions, while the JSON form leaves
 * escaping to the library.
 */
#include "findings.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "core/printable_text.h"

namespace qm::tools {

namespace {
const char* severityText(Severity s) {
  switch (s) {
    case Severity::Note: return "note";
    case Severity::Warning: return "warning";
    case Severity::Error: return "error";
  }
  // Reached only by a value outside the three enumerators, since each of them returns above.
  return "warning";
}
}  // namespace

void printCompilerStyle(std::ostream& out, const std::vector<Finding>& findings) {
  for (const Finding& f : findings)
    out << qm::printableName(f.file) << ":" << f.line << ": " << severityText(f.severity) << ": "
        << qm::printableText(f.message) << "\n";
}

void printJson(std::ostream& out, const std::vector<std::string>& files, const std::vector<Finding>& findings) {
  nlohmann::json list = nlohmann::json::array();
  for (const Finding& f : findings)
    list.push_back(
        {{"file", f.file}, {"line", f.line}, {"severity", severityText(f.severity)}, {"message", f.message}});
  // Script text is single-byte: bytes beyond ASCII are replaced rather than refused.
  out << nlohmann::json{{"files", files}, {"findings", list}}.dump(2, ' ', false,
                                                                   nlohmann::json::error_handler_t::replace)
      << "\n";
}

bool anyFault(const std::vector<Finding>& findings) {
  // An empty list gives false, and so does one of notes alone.
  return std::any_of(findings.begin(), findings.end(), [](const Finding& f) { return f.severity != Severity::Note; });
}

}  // namespace qm::tools
