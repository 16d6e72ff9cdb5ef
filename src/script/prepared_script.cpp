#include "script/prepared_script.h"

#include <algorithm>
#include <map>
#include <utility>

#include "script/commands.h"
#include "script/conditions.h"
#include "script/field_reader.h"

namespace qm {

static_assert(sizeof(PreparedLine) == 16, "a prepared line stays small against the bytes it stands for");

namespace {

// A parse that holds nothing but which keyword it found: one of these
// serves every line of that kind and keyword.
bool onlyTheKeyword(const ParsedLine& p) {
  return p.usable && p.problems.empty() && p.numbers == std::array<int16_t, 4>{} && p.value == 0 && p.text.empty();
}

size_t heapBytes(const std::string& s) { return s.capacity() > std::string().capacity() ? s.capacity() + 1 : 0; }

// One reading of the lines, neighbouring comments run together: `line`
// gets each line and whether it joins the comment before it, `parse` each
// parse to keep, in the order of the indices the lines name.
template <typename Line, typename Parse>
void readLines(const std::vector<uint8_t>& b, Line&& line, Parse&& parse) {
  std::map<std::pair<LineKind, int>, uint32_t> keywordOnly;
  uint32_t parses = 0;
  size_t position = 0, start = 0;
  std::string text;
  ParsedLine parsed;
  bool afterComment = false;
  while (readField(b, position, text, start)) {
    const LineKind kind = classifyAndParse(text, parsed);
    PreparedLine prepared{static_cast<uint32_t>(start), static_cast<uint32_t>(position), 0, kind};
    if (kind == LineKind::IfLine || kind == LineKind::Command) {
      if (!parsed.problems.empty()) {
        prepared.parsed = kParsedWhenRun;
      } else if (onlyTheKeyword(parsed)) {
        const auto [at, added] = keywordOnly.try_emplace({kind, parsed.entry}, parses);
        prepared.parsed = at->second;
        if (added) {
          ++parses;
          parse(parsed);
        }
      } else {
        prepared.parsed = parses++;
        parse(parsed);
      }
    }
    line(prepared, afterComment && kind == LineKind::Comment);
    afterComment = kind == LineKind::Comment;
  }
}

}  // namespace

LineKind classifyAndParse(const std::string& text, ParsedLine& parsed) {
  std::string lower = text;
  lowerCaseInPlace(lower);
  const LineKind kind = classifyLine(lower);
  if (kind == LineKind::IfLine)
    parsed = parseCondition(lower);
  else if (kind == LineKind::Command)
    parsed = parseCommand(lower);
  else
    parsed = ParsedLine{};
  return kind;
}

std::string PreparedScript::textOf(size_t index) const {
  size_t position = index == 0 ? 0 : lines[index - 1].end, start = 0;
  std::string text;
  readField(*bytes, position, text, start);
  return text;
}

size_t PreparedScript::lineAt(size_t position) const {
  const auto after = std::upper_bound(lines.begin(), lines.end(), position,
                                      [](size_t p, const PreparedLine& line) { return p < line.end; });
  return static_cast<size_t>(after - lines.begin());
}

std::shared_ptr<const PreparedScript> prepareScript(SharedBytes bytes) {
  auto script = std::make_shared<PreparedScript>();
  script->bytes = std::move(bytes);
  const std::vector<uint8_t>& b = *script->bytes;
  // Counted first, so that the lists take their exact room: grown by
  // doubling, those of a long script would take up to twice as much.
  size_t lines = 0, parses = 0;
  readLines(b, [&](const PreparedLine&, bool joined) { lines += joined ? 0 : 1; },
            [&](const ParsedLine&) { ++parses; });
  script->lines.reserve(lines);
  script->depthSteps.reserve(lines);
  script->parsed.reserve(parses);
  size_t textBytes = 0;
  readLines(
      b,
      [&](const PreparedLine& line, bool joined) {
        if (joined) {
          script->lines.back().start = line.start;
          script->lines.back().end = line.end;
          return;
        }
        script->lines.push_back(line);
        script->depthSteps.push_back(line.kind == LineKind::IfLine ? 1 : line.kind == LineKind::EndLine ? -1 : 0);
      },
      [&](ParsedLine& parsed) {
        textBytes += heapBytes(parsed.text);
        script->parsed.push_back(std::move(parsed));
      });
  script->footprint = sizeof(PreparedScript) + b.size() + lines * (sizeof(PreparedLine) + 1) +
                      parses * sizeof(ParsedLine) + textBytes;
  return script;
}

}  // namespace qm
