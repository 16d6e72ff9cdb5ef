#include "script/script_problems.h"

#include <cstdio>
#include <string>

namespace qm {

size_t lineNumberAt(const std::vector<uint8_t>& bytes, size_t position) {
  size_t line = 1;
  const size_t end = position < bytes.size() ? position : bytes.size();
  for (size_t i = 0; i < end; ++i) {
    if (bytes[i] == '\n') ++line;
    if (bytes[i] == '\r' && (i + 1 >= bytes.size() || bytes[i + 1] != '\n')) ++line;
  }
  return line;
}

void reportScriptProblem(GameState& g, std::string_view what) {
  const ScriptFileSlot& slot = g.scriptFiles[g.inSwitchedScript == 1 ? 1 : 0];
  const std::string file = "script\\" + (slot.open ? slot.name : g.scriptName);
  const size_t line = slot.open ? lineNumberAt(slot.bytes, slot.lineStart) : 0;
  if (g.scriptCheck.checking()) {
    g.scriptCheck.problem(file, line, what);
    return;
  }
  const std::string where = file + ":" + (slot.open ? std::to_string(line) : std::string("?"));
  if (!g.reportedScriptProblems.insert(where).second) return;
  std::fprintf(stderr, "%s: %.*s\n", where.c_str(), static_cast<int>(what.size()), what.data());
}

}  // namespace qm
