#pragma once
// Running script files: reading lines, blocks, the two file slots.
#include <cstdint>
#include <string>
#include <string_view>

#include "core/run_context.h"

namespace qm {

// Scripts are text of a few thousand lines; a larger file is refused unread.
constexpr size_t kScriptFileLimit = 4 << 20;

// Runs "script\" + scriptName once from its first line, as script file 1.
void runScript(Game& g);
// The same as script file 2, with inSwitchedScript 1 while it runs.
void runSwitchedScript(Game& g);
// The next script line, unchanged, from the file in use (file 2 while a
// switched script runs). Reading at the end is a fatal input-past-end.
std::string readScriptLine(GameState& g);

// One script line as read: classified, parsed and carried out as a run
// carries out its lines.
void processScriptLine(Game& g, std::string_view line);

}  // namespace qm
