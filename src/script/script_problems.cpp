/*
 * Turns byte offsets in a script into line numbers and prints each problem with the place it was
 * met. A report takes its place from the slot in use, whose running count of line ends is carried
 * on from one question to the next. That count belongs to one reading, and opening the slot again
 * must reset it.
 */
#include "script/script_problems.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "core/printable_text.h"
#include "script/prepared_script.h"

namespace qm {

namespace {

size_t lineEndsBetween(const std::vector<uint8_t>& bytes, size_t from, size_t to) {
  size_t ends = 0;
  for (size_t i = from; i < to; ++i) {
    if (bytes[i] == '\n') ++ends;
    // A CR before an LF is left for the LF to count, so "a\r\nb" holds one end. The look ahead may
    // pass `to`, which keeps a pair split between two ranges from counting twice.
    if (bytes[i] == '\r' && (i + 1 >= bytes.size() || bytes[i + 1] != '\n')) ++ends;
  }
  return ends;
}

}  // namespace

size_t lineNumberAt(const std::vector<uint8_t>& bytes, size_t position) {
  return 1 + lineEndsBetween(bytes, 0, std::min(position, bytes.size()));
}

size_t lineNumberFrom(const std::vector<uint8_t>& bytes, size_t position, size_t& countedTo, size_t& lineAt) {
  const size_t end = std::min(position, bytes.size());
  // Counting only goes forward, so an earlier position starts again from byte 0.
  if (end < countedTo) {
    countedTo = 0;
    lineAt = 1;
  }
  lineAt += lineEndsBetween(bytes, countedTo, end);
  countedTo = end;
  return lineAt;
}

size_t slotLineNumberAt(ScriptFileSlot& slot, size_t position) {
  return lineNumberFrom(*slot.script->bytes, position, slot.linesCountedTo, slot.lineAtCounted);
}

ScriptPlace placeOfLastLine(GameState& g) {
  ScriptFileSlot& slot = g.scriptFiles[g.inSwitchedScript == 1 ? 1 : 0];
  return {"script\\" + (slot.open ? slot.name : g.scriptName), slot.open ? slotLineNumberAt(slot, slot.lineStart) : 0};
}

void reportScriptProblem(Game& g, std::string_view what) {
  const auto [file, line] = placeOfLastLine(g);
  const std::string where = file + ":" + (line != 0 ? std::to_string(line) : std::string("?"));
  // The key is the place alone, so a second, different problem on the same line stays silent.
  if (!g.run.reportedScriptProblems.insert(where).second) return;
  std::fprintf(stderr, "%s: %s\n", printableName(where).c_str(), printableText(what).c_str());
}

void reportScriptProblems(Game& g, const std::vector<std::string>& problems) {
  for (const std::string& problem : problems) reportScriptProblem(g, problem);
}

}  // namespace qm
