#pragma once
// Start-up in its fixed order, and the main loop.
#include "core/run_context.h"

namespace qm {

enum class StartResult { Running, Converted };

// Start-up steps 1..13 (the platform is already seeded). Returns Converted
// when the conversion setting ran the converter instead of the game.
StartResult startUp(Game& g, const DeveloperSettings& settings);
// Runs passes until the program ends (by an exception: Esc, a run limit or
// a fatal error); never returns normally.
[[noreturn]] void mainLoop(Game& g);
void mainLoopPass(Game& g);
// The script step of a pass: every second qualifying pass runs the script.
void scriptPass(Game& g);

}  // namespace qm
