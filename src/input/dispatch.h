#pragma once
// The per-pass key dispatch: the state, the movement keys and Esc.
#include "core/game_state.h"

namespace qm {

constexpr int16_t kKeyEsc = 1, kKeyCtrl = 29, kKeyLeftShift = 42, kKeyAlt = 56, kKeySpace = 57, kKeyF5 = 63,
                  kKeyUp = 72, kKeyPadMinus = 74, kKeyLeft = 75, kKeyRight = 77, kKeyPadPlus = 78, kKeyDown = 80;

// A new press of code k: the last byte is k and the one before was not.
inline bool newPress(const GameState& g, int16_t k) { return g.scanCode == k && g.previousScanCode != k; }

void dispatchKeys(GameState& g);
// Esc: remove the hook and end the program.
[[noreturn]] void endProgram(GameState& g);

}  // namespace qm
