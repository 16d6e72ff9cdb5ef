#include "script_lines.h"

#include "core/lower_case.h"
#include "script/field_reader.h"
#include "script/script_problems.h"

namespace qm::tools {

std::vector<ScriptLine> readScriptLines(const std::vector<uint8_t>& bytes) {
  std::vector<ScriptLine> lines;
  size_t countedTo = 0, lineAt = 1;  // line ends counted on from the last line, not from the top
  size_t position = 0;
  while (!atEndOfScript(bytes, position)) {
    const size_t start = position;
    ScriptLine line;
    size_t contentStart = 0;
    if (!readField(bytes, position, line.text, contentStart) || position == start) break;
    // Where its text begins, as the engine numbers it: dropped line feeds
    // before it may lie on earlier lines.
    line.line = lineNumberFrom(bytes, contentStart, countedTo, lineAt);
    line.lower = line.text;
    lowerCaseInPlace(line.lower);
    lines.push_back(std::move(line));
  }
  return lines;
}

}  // namespace qm::tools
