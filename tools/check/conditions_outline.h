#pragma once
// What an if-line tests, read from the script text as far as the checker
// needs it to tell whether two tests can hold in the same run.
#include <array>
#include <optional>
#include <string_view>
#include <utility>

#include "script_lines.h"

namespace qm::tools {

struct Condition {
  enum Kind { Other, Lokal, KeyCode, GameStarts, TalksTo, Enters } kind = Other;
  double a = 0, b = 0;         // lokal index and value; the key code; the character
  std::array<long, 4> area{};  // x1, y1, x2, y2 of the plain form X1;Y1:X2;Y2
};

Condition conditionOf(const ScriptLine& line);

// "lokal (N)=V" (keyword length 5) and "iflokal (N)=V" (7): N and V, or
// nothing without ")=".
std::optional<std::pair<long, long>> lokalArguments(std::string_view line, size_t keywordLength);

inline bool inside(const std::array<long, 4>& area, long x, long y) {
  return area[0] <= x && x <= area[2] && area[1] <= y && y <= area[3];
}

}  // namespace qm::tools
