#pragma once
// The 64-bit Mersenne twister's block of words before its last twist, from
// the block after it: a library whose generator keeps no place inside a
// block takes the earlier one and runs on from its start.
#include <array>
#include <cstdint>
#include <random>

namespace qm {

using RandomBlock = std::array<uint64_t, std::mt19937_64::state_size>;

// The earlier block; the low bits of its first word, which the twist never
// reads, are 0.
inline RandomBlock blockBeforeTwist(const RandomBlock& after) {
  using G = std::mt19937_64;
  constexpr size_t n = G::state_size, m = G::shift_size;
  constexpr uint64_t lower = (uint64_t{1} << G::mask_bits) - 1, upper = ~lower;
  RandomBlock before{};
  // after[i] = x[i + m] ^ twist(upper bits of before[i], lower bits of before[i + 1]),
  // where x is the earlier block up to n and the later one past it.
  for (size_t k = n; k-- > 0;) {
    const uint64_t next = k + m < n ? before[k + m] : after[k + m - n];
    uint64_t t = after[k] ^ next;
    // The xor mask's top bit is set and a shifted word's is not: it tells
    // whether the mask was applied.
    const bool odd = (t >> 63) != 0;
    if (odd) t ^= G::xor_mask;
    const uint64_t y = t << 1 | (odd ? 1 : 0);
    before[k] |= y & upper;
    if (k + 1 < n) before[k + 1] |= y & lower;
  }
  return before;
}

}  // namespace qm
