#include "input/keyboard.h"

#include "platform/platform.h"

namespace qm {

void buildKeyboardHandler(GameState& /*g*/) {
  // The handler is an ordinary function here; nothing needs assembling.
}

void installKeyboardHandler(GameState& g) {
  if (g.keyboardHandlerInstalled != 0) return;
  // The platform has no interrupt vector: the previous handler is "none".
  g.savedKeyboardVector = {};
  g.platform->setKeyboardHook([&g] { keyboardInterrupt(g); });
  g.keyboardHandlerInstalled = -1;
}

void reinstallKeyboardHandler(GameState& g) {
  if (g.keyboardHandlerInstalled == -1) g.platform->setKeyboardHook([&g] { keyboardInterrupt(g); });
}

void removeKeyboardHandler(GameState& g) {
  if (g.keyboardHandlerInstalled == -1 && g.platform) g.platform->setKeyboardHook(nullptr);
}

void keyboardInterrupt(GameState& g) {
  const uint8_t b = g.platform->keyboardPort();
  g.keyDown[b & 0x7F] = (b & 0x80) ? 0 : 1;
}

void readScanCode(GameState& g) {
  g.previousScanCode = g.scanCode;
  g.platform->pollKeyboard();
  g.scanCode = g.platform->keyboardPort();
}

void waitForScanCodeChange(GameState& g) {
  const int16_t remembered = g.scanCode;
  do {
    readScanCode(g);
  } while (g.scanCode == remembered);
}

void pollKeyStates(GameState& g) { g.platform->pollKeyboard(); }

}  // namespace qm
