#pragma once
// The keyboard hook that keeps keyDown up to date, and the scan-code port.
#include "core/game_state.h"

namespace qm {

void buildKeyboardHandler(GameState& g);
// Does nothing once installed (keyboardHandlerInstalled is then -1).
void installKeyboardHandler(GameState& g);
// A run resumed from a saved state taken while the hook was installed: the
// hook goes onto this run's platform (the flag already says installed).
void reinstallKeyboardHandler(GameState& g);
// Does nothing unless installed; the flag keeps its value.
void removeKeyboardHandler(GameState& g);
// Runs for every byte the keyboard delivers while the hook is installed.
void keyboardInterrupt(GameState& g);
void readScanCode(GameState& g);
void waitForScanCodeChange(GameState& g);
// One pass of a loop that waits on keyDown: a keyboard poll.
void pollKeyStates(GameState& g);

}  // namespace qm
