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
  std::string where = "script\\";
  if (slot.open)
    where += slot.name + ":" + std::to_string(lineNumberAt(slot.bytes, slot.lineStart));
  else
    where += g.scriptName + ":?";
  if (!g.reportedScriptProblems.insert(where).second) return;
  std::fprintf(stderr, "%s: %.*s\n", where.c_str(), static_cast<int>(what.size()), what.data());
}

}  // namespace qm
