#pragma once
// The keyboard's set-1 scan codes the game reacts to.
#include <cstdint>

namespace qm {

constexpr int16_t kKeyEsc = 1, kKeyCtrl = 29, kKeyLeftShift = 42, kKeyAlt = 56, kKeySpace = 57, kKeyF5 = 63,
                  kKeyUp = 72, kKeyPadMinus = 74, kKeyLeft = 75, kKeyRight = 77, kKeyPadPlus = 78, kKeyDown = 80;

}  // namespace qm
