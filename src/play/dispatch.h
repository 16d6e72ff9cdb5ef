#pragma once
// The per-pass key dispatch: the state, the movement keys and Esc.
#include "core/run_context.h"
#include "core/scan_codes.h"

namespace qm {

// A new press of code k: the last byte is k and the one before was not.
inline bool newPress(const GameState& g, int16_t k) { return g.scanCode == k && g.previousScanCode != k; }

void dispatchKeys(Game& g);
// Esc: remove the hook and end the program.
[[noreturn]] void endProgram(Game& g);

}  // namespace qm
