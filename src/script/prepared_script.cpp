/*
 * Cuts a script's bytes into fields and classifies and parses a lower-cased copy of each, keeping
 * the text as read beside the result. A file over either bound comes back with its bytes, empty
 * lists and `whole` false.
 */
#include "script/prepared_script.h"

#include "script/commands.h"
#include "script/conditions.h"
#include "script/field_reader.h"

namespace qm {

namespace {

constexpr size_t kMaxPreparedLines = 20000;
constexpr size_t kMaxPreparedBytes = 1024 * 1024;

}  // namespace

void prepareLine(PreparedLine& line) {
  std::string lower = line.text;
  lowerCaseInPlace(lower);
  line.kind = classifyLine(lower);
  if (line.kind == LineKind::IfLine)
    line.parsed = parseCondition(lower);
  else if (line.kind == LineKind::Command)
    line.parsed = parseCommand(lower);
  else
    line.parsed = ParsedLine{};
}

std::shared_ptr<const PreparedScript> prepareScript(SharedBytes bytes) {
  auto script = std::make_shared<PreparedScript>();
  script->bytes = std::move(bytes);
  const std::vector<uint8_t>& b = *script->bytes;
  if (b.size() > kMaxPreparedBytes) return script;
  size_t position = 0;
  // Reused for each field, so prepareLine has to reset `parsed` for the other kinds of line.
  PreparedLine line;
  while (readField(b, position, line.text, line.start)) {
    // Tested after one more field was read: exactly 20000 lines still make a whole list, the next
    // one empties both.
    if (script->lines.size() == kMaxPreparedLines) {
      script->lines.clear();
      script->lines.shrink_to_fit();
      script->depthSteps.clear();
      script->depthSteps.shrink_to_fit();
      return script;
    }
    line.end = position;
    prepareLine(line);
    script->lines.push_back(line);
    script->depthSteps.push_back(line.kind == LineKind::IfLine ? 1 : line.kind == LineKind::EndLine ? -1 : 0);
  }
  script->whole = true;
  return script;
}

}  // namespace qm
