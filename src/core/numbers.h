#pragma once
// Integer helpers: the engine's values are 16-bit and wrap, and every
// real-to-integer store rounds halves to the even neighbour.
#include <cmath>
#include <cstdint>
#include <string>

namespace qm {

// Two's-complement wrap of a wider result into a signed 16-bit value.
constexpr int16_t wrap16(int64_t v) { return static_cast<int16_t>(static_cast<uint16_t>(v & 0xFFFF)); }

// Round to nearest, halves to even, then wrap into 16 bits (out-of-range
// script numbers wrap like the original's integer stores would not trap).
inline int16_t roundHalfEven16(double v) {
  if (!std::isfinite(v)) return 0;
  double r = std::nearbyint(v);  // default FP mode rounds halves to even
  if (r > 2147483647.0 || r < -2147483648.0) return 0;
  return wrap16(static_cast<int64_t>(r));
}

// Whether a real rounds (halves to even) into the signed 16-bit range.
inline bool fitsInt16(double v) {
  if (!std::isfinite(v)) return false;
  double r = std::nearbyint(v);
  return r >= -32768.0 && r <= 32767.0;
}

// Number text as the game shows it: a blank (or minus sign) then the digits.
inline std::string numberText(long long v) {
  return (v < 0 ? "-" : " ") + std::to_string(v < 0 ? -v : v);
}

}  // namespace qm
