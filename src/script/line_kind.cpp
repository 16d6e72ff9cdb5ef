#include "script/line_kind.h"

namespace qm {

namespace {
char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + ('a' - 'A')) : c; }
}  // namespace

void lowerCaseInPlace(std::string& text) {
  // Branch-free so that the loop vectorises.
  for (char& c : text) {
    const auto u = static_cast<unsigned char>(c);
    c = static_cast<char>(u + ((static_cast<unsigned char>(u - 'A') < 26) << 5));
  }
}

bool equalsIgnoringCase(std::string_view text, std::string_view lowerCaseWord) {
  if (text.size() != lowerCaseWord.size()) return false;
  for (size_t i = 0; i < text.size(); ++i)
    if (lower(text[i]) != lowerCaseWord[i]) return false;
  return true;
}

LineKind classifyLine(std::string_view line) {
  if (line.empty() || line.starts_with("rem")) return LineKind::Comment;
  if (line.starts_with("if")) return LineKind::IfLine;
  if (line.starts_with("end")) return LineKind::EndLine;
  return LineKind::Command;
}

}  // namespace qm
