/*
 * Turns the text of an if-line into a Condition that can be compared without running the script.
 * conditionOf picks the kind by keyword and reads its arguments; a keyword it does not treat, or
 * an iflokal or ifplayerenters whose arguments do not fit the form, leaves the kind at Other.
 */
#include "conditions_outline.h"

#include <cmath>

#include "script/arguments.h"

namespace qm::tools {

namespace {

// The plain form only; anything else rules nothing out.
std::optional<std::array<long, 4>> areaOf(std::string_view text) {
  // "1;2:5;6" has its marks at 1, 3 and 5 and gives 1, 2, 5, 6; "1;2:5" fails since its first and
  // last semicolon are the same one.
  const size_t s1 = text.find(';'), colon = text.find(':'), s2 = text.rfind(';');
  if (s1 == std::string_view::npos || colon == std::string_view::npos || !(s1 < colon && colon < s2))
    return std::nullopt;
  return std::array<long, 4>{std::lround(leadingNumber(text)), std::lround(leadingNumber(text.substr(s1 + 1))),
                             std::lround(leadingNumber(text.substr(colon + 1))),
                             std::lround(leadingNumber(text.substr(s2 + 1)))};
}

}  // namespace

std::optional<std::pair<long, long>> lokalArguments(std::string_view line, size_t keywordLength) {
  // Positions count from 1, so 0 means no match; the cast to long keeps size - 2 from wrapping on
  // very short lines.
  const size_t p = lastMatch(line, ")=", long(keywordLength), long(line.size()) - 2);
  if (p == 0) return std::nullopt;
  return std::pair{std::lround(leadingNumber(fromPosition(line, keywordLength + 3))),
                   std::lround(leadingNumber(fromPosition(line, p + 2)))};
}

Condition conditionOf(const ScriptLine& line) {
  const std::string_view keyword = keywordOf(line.lower);
  const std::string_view rest = fromPosition(line.lower, keyword.size() + 1);
  Condition c;
  if (keyword == "iflokal") {
    if (auto args = lokalArguments(line.lower, keyword.size()))
      c = {Condition::Lokal, double(args->first), double(args->second)};
  } else if (keyword == "ifkeycode") {
    c = {Condition::KeyCode, leadingNumber(rest)};
  } else if (keyword == "ifgamestarts") {
    c.kind = Condition::GameStarts;
  } else if (keyword == "ifplayertalksto") {
    c = {Condition::TalksTo, leadingNumber(rest)};
  } else if (keyword == "ifplayerenters") {
    if (auto r = areaOf(rest)) c = {Condition::Enters, 0, 0, *r};
  }
  return c;
}

}  // namespace qm::tools
