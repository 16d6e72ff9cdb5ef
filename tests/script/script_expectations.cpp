/*
 * Turns the "rem" lines of a script into values to set, a number of runs and results to expect,
 * and reads or sets such values in a game state by name. A test calls readExpectations first,
 * applies the given values with setStateValue, runs the script and compares what stateValue
 * returns. Both lookups take a name apart with parseName, try the indexed tables and leave plain
 * names to the visitors over the state's fields. Table names are compared exactly, which works
 * because readExpectations has lowered them. Tiles, clips, walk frames and text lines can be read
 * but not set.
 */
#include "script/script_expectations.h"

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <optional>
#include <type_traits>

#include "core/state_fields.h"

#include "script/field_reader.h"
#include "script/line_kind.h"

namespace qm::test {

namespace {

// Splits at the first '=', so x="a=b" gives x and a=b. Text without '=' becomes a name with an
// empty value. Quotes are dropped only as a pair; they let a value end in blanks, which would
// otherwise be lost when the field is read.
std::pair<std::string, std::string> splitAssignment(const std::string& text) {
  const size_t eq = text.find('=');
  if (eq == std::string::npos) return {text, ""};
  std::string value = text.substr(eq + 1);
  if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
  return {text.substr(0, eq), value};
}

// "actor(2).tilex" -> base "actor", arguments {2}, field "tilex".
struct Name {
  std::string base;
  std::vector<int> args;
  std::string field;
};

// Text lacking either bracket is taken whole as the base, so "blockdepth" has no arguments and no
// field. A field counts only when a dot follows the closing bracket directly.
Name parseName(const std::string& text) {
  Name n;
  const size_t open = text.find('(');
  const size_t close = text.find(')');
  if (open == std::string::npos || close == std::string::npos) {
    n.base = text;
    return n;
  }
  n.base = text.substr(0, open);
  std::string args = text.substr(open + 1, close - open - 1);
  size_t start = 0;
  for (;;) {
    const size_t semi = args.find(';', start);
    // "1;2;0" gives {1, 2, 0}. At the last part semi is npos and the length is far too large,
    // which substr cuts to the rest of the text. Empty brackets give one argument, 0.
    n.args.push_back(std::atoi(args.substr(start, semi - start).c_str()));
    if (semi == std::string::npos) break;
    start = semi + 1;
  }
  if (close + 1 < text.size() && text[close + 1] == '.') n.field = text.substr(close + 2);
  return n;
}

// The field of the table named `name` (any letter case): its value as
// text through `read`, or set from `value` through `write`.
template <typename Record, typename ForEach>
std::optional<std::string> fieldText(Record& record, const std::string& name, ForEach forEach) {
  std::optional<std::string> found;
  // The unnamed last parameter has a default, so the visitor can call this with or without a field
  // form.
  forEach(record, [&](std::string_view field, const auto& v, FieldForm = FieldForm::Plain) {
    using T = std::decay_t<decltype(v)>;
    if (!equalsIgnoringCase(field, name)) return;
    if constexpr (std::is_same_v<T, int16_t>) found = std::to_string(v);
    // The padding blanks are not trimmed here, unlike in a textline, so a shorter text must be
    // expected with its blanks inside the quotes.
    if constexpr (std::is_same_v<T, FixedText<6>>) found = std::string(view(v));
    if constexpr (std::is_same_v<T, std::string>) found = v;
  });
  return found;
}

// Writes 16-bit and six-character fields. A match of another type leaves written false, just as an
// unknown name does, and the caller sees a failed set.
template <typename Record, typename ForEach>
bool setField(Record& record, const std::string& name, const std::string& value, ForEach forEach) {
  bool written = false;
  forEach(record, [&](std::string_view field, auto& v, FieldForm = FieldForm::Plain) {
    using T = std::decay_t<decltype(v)>;
    if (!equalsIgnoringCase(field, name)) return;
    if constexpr (std::is_same_v<T, int16_t>) {
      // A number outside 16 bits wraps: 70000 is stored as 4464.
      v = static_cast<int16_t>(std::atoi(value.c_str()));
      written = true;
    }
    if constexpr (std::is_same_v<T, FixedText<6>>) {
      v = fixedText<6>(value);
      written = true;
    }
  });
  return written;
}

// A function template cannot be handed over as an argument, so these lambdas wrap the two
// visitors.
constexpr auto kActorFields = [](auto& a, auto&& visit) { forEachActorField(a, visit); };
constexpr auto kStateFields = [](auto& g, auto&& visit) { forEachStateField(g, visit); };

std::string trimmedRight(std::string_view s) {
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return std::string(s);
}

std::string number(double v) {
  char text[64];
  std::snprintf(text, sizeof text, "%.17g", v);
  return text;
}

// Characters count from 1, so callers subtract 1 for the index after this check has ruled out 0.
bool validCharacter(const std::vector<int>& args, size_t at) {
  return args.size() > at && args[at] >= 1 && args[at] <= kActorSlots;
}

}  // namespace

ScriptExpectations readExpectations(const std::vector<uint8_t>& bytes) {
  ScriptExpectations out;
  size_t position = 0, start = 0;
  std::string field;
  while (readField(bytes, position, field, start)) {
    // Prefixes are matched on the lowered copy, while values are cut from the field itself and
    // keep their letter case.
    std::string lower = field;
    lowerCaseInPlace(lower);
    auto after = [&](const char* prefix) { return field.substr(std::string(prefix).size()); };
    if (lower.starts_with("rem given ")) {
      auto [name, value] = splitAssignment(after("rem given "));
      lowerCaseInPlace(name);
      out.given.emplace_back(name, value);
    } else if (lower.starts_with("rem runs ")) {
      // A later "rem runs" line replaces an earlier one, and text that is no number gives 0 runs.
      out.runs = std::atoi(after("rem runs ").c_str());
    } else if (lower.starts_with("rem expect ")) {
      auto [name, value] = splitAssignment(after("rem expect "));
      lowerCaseInPlace(name);
      if (name == "fatal")
        out.fatal = value;
      else if (name == "reported")
        out.reported.push_back(value);
      else
        out.expected.emplace_back(name, value);
    }
  }
  return out;
}

// Each table checks the count and range of its arguments before indexing. A name that fails falls
// through to "?", so a mistyped expectation shows up as a mismatch instead of a read outside the
// table.
std::string stateValue(const GameState& g, const std::string& text) {
  const Name n = parseName(text);
  if (n.base == "lokal" && n.args.size() == 1 && n.args[0] >= 0 && n.args[0] < 100)
    return std::to_string(g.lokal[static_cast<size_t>(n.args[0])]);
  if (n.base == "tile" && n.args.size() == 3 && TileMap::inTable(n.args[0], n.args[1], n.args[2]))
    return std::to_string(g.tileMap.at(n.args[0], n.args[1], n.args[2]));
  if (n.base == "actor" && validCharacter(n.args, 0)) {
    const Actor& a = g.actors[static_cast<size_t>(n.args[0] - 1)];
    if (std::optional<std::string> v = fieldText(a, n.field, kActorFields)) return *v;
  }
  if (n.base == "clip" && n.args.size() == 2 && n.args[0] >= 0 && n.args[0] < 100 && validCharacter(n.args, 1)) {
    const ClipEntry& e = g.clipTable[static_cast<size_t>(n.args[0])][static_cast<size_t>(n.args[1] - 1)];
    if (n.field == "frame") return std::to_string(e.frame);
    if (n.field == "time") return number(e.time);
  }
  if (n.base == "walkframe" && n.args.size() == 2 && n.args[0] >= 0 && n.args[0] < 12 && validCharacter(n.args, 1))
    return std::to_string(g.walkFrames[static_cast<size_t>(n.args[0])][static_cast<size_t>(n.args[1] - 1)]);
  if (n.base == "textline" && n.args.size() == 1 && n.args[0] >= 0 && n.args[0] < 24)
    return trimmedRight(view(g.textLines[static_cast<size_t>(n.args[0])]));
  if (n.args.empty() && n.field.empty())
    if (std::optional<std::string> v = fieldText(g, n.base, kStateFields)) return *v;
  return "?";
}

bool setStateValue(Game& g, const std::string& text, const std::string& value) {
  const Name n = parseName(text);
  const int v = std::atoi(value.c_str());
  if (n.base == "lokal" && n.args.size() == 1 && n.args[0] >= 0 && n.args[0] < 100) {
    // Only the low eight bits are kept: 300 is stored as 44.
    g.lokal[static_cast<size_t>(n.args[0])] = static_cast<uint8_t>(v);
    return true;
  }
  if (n.base == "actor" && validCharacter(n.args, 0)) {
    return setField(g.actors[static_cast<size_t>(n.args[0] - 1)], n.field, value, kActorFields);
  }
  return n.args.empty() && n.field.empty() && setField(g, n.base, value, kStateFields);
}

}  // namespace qm::test
