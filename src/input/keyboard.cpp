#include "input/keyboard.h"

#include "platform/platform.h"

namespace qm {

void buildKeyboardHandler(GameState& /*g*/) {
  // The handler is an ordinary function here; nothing needs assembling.
}

void installKeyboardHandler(Game& g) {
  if (g.keyboardHandlerInstalled != 0) return;
  // The platform has no interrupt vector: the previous handler is "none".
  g.savedKeyboardVector = {};
  g.run.platform->setKeyboardHook([&g] { keyboardInterrupt(g); });
  g.keyboardHandlerInstalled = -1;
}

void reinstallKeyboardHandler(Game& g) {
  if (g.keyboardHandlerInstalled == -1) g.run.platform->setKeyboardHook([&g] { keyboardInterrupt(g); });
}

void removeKeyboardHandler(Game& g) {
  if (g.keyboardHandlerInstalled == -1 && g.run.platform) g.run.platform->setKeyboardHook(nullptr);
}

void keyboardInterrupt(Game& g) {
  const uint8_t b = g.run.platform->keyboardPort();
  g.keyDown[b & 0x7F] = (b & 0x80) ? 0 : 1;
}

void readScanCode(Game& g) {
  g.previousScanCode = g.scanCode;
  g.run.platform->pollKeyboard();
  g.scanCode = g.run.platform->keyboardPort();
}

void waitForScanCodeChange(Game& g) {
  const int16_t remembered = g.scanCode;
  do {
    readScanCode(g);
  } while (g.scanCode == remembered);
}

void pollKeyStates(Game& g) { g.run.platform->pollKeyboard(); }

}  // namespace qm
