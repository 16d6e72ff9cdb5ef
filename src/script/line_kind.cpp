/*
 * Sorts by the first letters alone, so even an unknown "ifx" counts as an if-line.
 */
#include "script/line_kind.h"

namespace qm {

LineKind classifyLine(std::string_view line) {
  if (line.empty() || line.starts_with("rem")) return LineKind::Comment;
  if (line.starts_with("if")) return LineKind::IfLine;
  if (line.starts_with("end")) return LineKind::EndLine;
  return LineKind::Command;
}

}  // namespace qm
