#include "play/dispatch.h"

#include "core/fatal_error.h"
#include "input/keyboard.h"
#include "play/action_keys.h"

namespace qm {

void endProgram(Game& g) {
  removeKeyboardHandler(g);
  throw ProgramEnd{EndReason::Esc};
}

namespace {

void movementKeys(GameState& g) {
  Actor& player = g.actors[0];
  if (g.keyDown[kKeyDown] == 1) player.moveY = 1;
  if (g.keyDown[kKeyUp] == 1) player.moveY = -1;
  if (g.keyDown[kKeyRight] == 1) player.moveX = 1;
  if (g.keyDown[kKeyLeft] == 1) player.moveX = -1;
}

}  // namespace

void dispatchKeys(Game& g) {
  readScanCode(g);
  if (g.textBoxOpen == 1) {
    textBoxKeys(g);
    if (g.scanCode == kKeyEsc) endProgram(g);
  } else if (g.keyboardEnabled != 1) {
    if (g.scanCode == kKeyEsc) endProgram(g);
  } else {
    movementKeys(g);
    if (g.scanCode == kKeyEsc) endProgram(g);
    playKeys(g);
  }
  // The typed-key buffer step: the platform queues no typed keys for the
  // game, so there is nothing to discard.
}

}  // namespace qm
