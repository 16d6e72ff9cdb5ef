#pragma once
// The keyboard hook that keeps keyDown up to date, and the scan-code port.
#include "core/run_context.h"

namespace qm {

void buildKeyboardHandler(GameState& g);
// Does nothing once installed (keyboardHandlerInstalled is then -1).
void installKeyboardHandler(Game& g);
// A run resumed from a saved state taken while the hook was installed: the
// hook goes onto this run's platform (the flag already says installed).
void reinstallKeyboardHandler(Game& g);
// Does nothing unless installed; the flag keeps its value.
void removeKeyboardHandler(Game& g);
// Runs for every byte the keyboard delivers while the hook is installed.
void keyboardInterrupt(Game& g);
void readScanCode(Game& g);
void waitForScanCodeChange(Game& g);
// One pass of a loop that waits on keyDown: a keyboard poll.
void pollKeyStates(Game& g);

}  // namespace qm
