#pragma once
// The console bell's tone, the same in the window and in the page.
#include <cstdint>
#include <vector>

namespace qm {

struct BellTone {
  int hz = 880;
  int ms = 100;
  int amplitude = 6000;  // of 32767: a signal, not a blast
};
inline constexpr BellTone kBellTone{};

// The tone's square wave as signed 16-bit mono samples at `rate` Hz.
std::vector<int16_t> bellTone(int rate);

}  // namespace qm
