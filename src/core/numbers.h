#pragma once
// Integer helpers: the engine's values are 16-bit and wrap (the rounding of
// script numbers is rounded16 in script/arguments.h).
#include <cstdint>
#include <string>

namespace qm {

// Two's-complement wrap of a wider result into a signed 16-bit value.
constexpr int16_t wrap16(int64_t v) { return static_cast<int16_t>(static_cast<uint16_t>(v & 0xFFFF)); }

// Number text as the game shows it: a blank (or minus sign) then the digits.
inline std::string numberText(long long v) {
  return (v < 0 ? "-" : " ") + std::to_string(v < 0 ? -v : v);
}

}  // namespace qm
