#pragma once
// Faulty script lines are told on standard error, once per file and line,
// as "script\NAME:LINE: what is wrong"; the run goes on.
#include <string>
#include <string_view>

#include "core/run_context.h"

namespace qm {

// About the script line read last from the file in use.
void reportScriptProblem(Game& g, std::string_view what);
void reportScriptProblems(Game& g, const std::vector<std::string>& problems);

// Where the script line read last stands: "script\NAME" and its line, 0
// when no file is open.
struct ScriptPlace {
  std::string file;
  size_t line = 0;
};
ScriptPlace placeOfLastLine(GameState& g);

// The 1-based line of the file on which byte `position` stands (CR LF, a
// lone CR and a lone LF each end a line).
size_t lineNumberAt(const std::vector<uint8_t>& bytes, size_t position);
// The same, counting on from an earlier answer (`countedTo`, `lineAt`; 0 and 1
// to begin), so that a reading asking line after line reads its bytes once.
size_t lineNumberFrom(const std::vector<uint8_t>& bytes, size_t position, size_t& countedTo, size_t& lineAt);
// The same for an open slot, from what it counted before in this reading.
size_t slotLineNumberAt(ScriptFileSlot& slot, size_t position);

}  // namespace qm
