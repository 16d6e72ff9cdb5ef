#include "script/prepared_script.h"

#include <algorithm>
#include <map>
#include <utility>

#include "script/commands.h"
#include "script/conditions.h"
#include "script/field_reader.h"

namespace qm {

namespace {

// A parse that holds nothing but which keyword it found: one of these
// serves every line of that kind and keyword.
bool onlyTheKeyword(const ParsedLine& p) {
  return p.usable && p.problems.empty() && p.numbers == std::array<int16_t, 4>{} && p.value == 0 && p.text.empty();
}

size_t heapBytes(const std::string& s) { return s.capacity() > std::string().capacity() ? s.capacity() + 1 : 0; }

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
  std::map<std::pair<LineKind, int>, uint32_t> keywordOnly;
  size_t position = 0, start = 0, textBytes = 0;
  std::string text;
  ParsedLine parsed;
  while (readField(b, position, text, start)) {
    const LineKind kind = classifyAndParse(text, parsed);
    if (kind == LineKind::Comment && !script->lines.empty() && script->lines.back().kind == LineKind::Comment) {
      script->lines.back().start = static_cast<uint32_t>(start);
      script->lines.back().end = static_cast<uint32_t>(position);
      continue;
    }
    PreparedLine line{static_cast<uint32_t>(start), static_cast<uint32_t>(position), 0, kind};
    if (kind == LineKind::IfLine || kind == LineKind::Command) {
      if (!parsed.problems.empty()) {
        line.parsed = kParsedWhenRun;
      } else if (onlyTheKeyword(parsed)) {
        auto [at, added] = keywordOnly.try_emplace({kind, parsed.entry}, static_cast<uint32_t>(script->parsed.size()));
        if (added) script->parsed.push_back(parsed);
        line.parsed = at->second;
      } else {
        line.parsed = static_cast<uint32_t>(script->parsed.size());
        textBytes += heapBytes(parsed.text);
        script->parsed.push_back(std::move(parsed));
      }
    }
    script->lines.push_back(line);
    script->depthSteps.push_back(kind == LineKind::IfLine ? 1 : kind == LineKind::EndLine ? -1 : 0);
  }
  script->lines.shrink_to_fit();
  script->depthSteps.shrink_to_fit();
  script->parsed.shrink_to_fit();
  script->footprint = sizeof(PreparedScript) + b.size() + script->lines.size() * sizeof(PreparedLine) +
                      script->depthSteps.size() + script->parsed.size() * sizeof(ParsedLine) + textBytes;
  return script;
}

}  // namespace qm
