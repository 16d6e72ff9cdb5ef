#include "script/script_problems.h"

#include "core/printable_text.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace qm {

namespace {

size_t lineEndsBetween(const std::vector<uint8_t>& bytes, size_t from, size_t to) {
  size_t ends = 0;
  for (size_t i = from; i < to; ++i) {
    if (bytes[i] == '\n') ++ends;
    if (bytes[i] == '\r' && (i + 1 >= bytes.size() || bytes[i + 1] != '\n')) ++ends;
  }
  return ends;
}

}  // namespace

size_t lineNumberAt(const std::vector<uint8_t>& bytes, size_t position) {
  return 1 + lineEndsBetween(bytes, 0, std::min(position, bytes.size()));
}

size_t slotLineNumberAt(ScriptFileSlot& slot, size_t position) {
  const size_t end = std::min(position, slot.bytes.size());
  if (end < slot.linesCountedTo) {
    slot.linesCountedTo = 0;
    slot.lineAtCounted = 1;
  }
  slot.lineAtCounted += lineEndsBetween(slot.bytes, slot.linesCountedTo, end);
  slot.linesCountedTo = end;
  return slot.lineAtCounted;
}

ScriptPlace placeOfLastLine(GameState& g) {
  ScriptFileSlot& slot = g.scriptFiles[g.inSwitchedScript == 1 ? 1 : 0];
  return {"script\\" + (slot.open ? slot.name : g.scriptName), slot.open ? slotLineNumberAt(slot, slot.lineStart) : 0};
}

void reportScriptProblem(GameState& g, std::string_view what) {
  const auto [file, line] = placeOfLastLine(g);
  if (g.scriptCheck.checking()) {
    g.scriptCheck.problem(file, line, what);
    return;
  }
  const std::string lineText = line != 0 ? std::to_string(line) : std::string("?");
  if (!g.reportedScriptProblems.insert(file + ":" + lineText).second) return;
  std::fprintf(stderr, "%s:%s: %s\n", printableName(file).c_str(), lineText.c_str(), printableText(what).c_str());
}

}  // namespace qm
