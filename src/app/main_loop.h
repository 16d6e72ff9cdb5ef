#pragma once
// Start-up in its fixed order, and the main loop.
#include "core/run_context.h"
#include <functional>
#include "core/game_state.h"

namespace qm {

enum class StartResult { Running, Converted };

// Start-up steps 1..13 (the platform is already seeded). Returns Converted
// when the conversion setting ran the converter instead of the game.
StartResult startUp(Game& g, const DeveloperSettings& settings);
// The start of a run resumed from a saved state already in `g` and its
// platform: the state holds all that start-up loaded, so only the frame
// library, the display mode and the keyboard hook are set up again.
void resumeStartUp(Game& g);
// Called between two passes of the main loop (and before the first).
using PassBoundary = std::function<void(Game&)>;
// Runs passes until the program ends (by an exception: Esc, a run limit or
// a fatal error); never returns normally.
[[noreturn]] void mainLoop(Game& g, const PassBoundary& boundary = {});
void mainLoopPass(Game& g);
// The script step of a pass: every second qualifying pass runs the script.
void scriptPass(Game& g);

}  // namespace qm
