#pragma once
// The one table that turns the window system's keys into PC set-1 make codes.
#include <cstdint>

namespace qm {

// Make code 1..127 for an SDL scancode, or 0 for keys the PC set lacks and
// for F9 to F12, which the window keeps for itself.
uint8_t setOneMakeCode(int sdlScancode);

}  // namespace qm
