#include "core/content_hash.h"

#include <cstring>

namespace qm {

namespace {

constexpr uint64_t kMultiplier = 0x9E3779B97F4A7C15ull;

uint64_t mixed(uint64_t h) {
  h ^= h >> 31;
  h *= 0xBF58476D1CE4E5B9ull;
  h ^= h >> 29;
  return h;
}

// Eight bytes as a little-endian number whatever the machine, so that a
// save names the same hash everywhere.
uint64_t wordAt(const uint8_t* p) {
  uint64_t word = 0;
  std::memcpy(&word, p, sizeof word);
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
  word = __builtin_bswap64(word);
#endif
  return word;
}

uint64_t lane(uint64_t h, uint64_t word) {
  h ^= word * kMultiplier;
  return ((h << 27) | (h >> 37)) * kMultiplier;
}

}  // namespace

// Four lanes of eight bytes each, independent until the end, so that a
// saved state of a third of a megabyte hashes in tens of microseconds.
uint64_t contentHash(std::span<const uint8_t> bytes) {
  const uint8_t* p = bytes.data();
  const size_t n = bytes.size();
  uint64_t h[4] = {0x51ED27A0C6B5F3E1ull, 0x2545F4914F6CDD1Dull, 0x9FB21C651E98DF25ull, 0xD6E8FEB86659FD93ull};
  size_t i = 0;
  for (; i + 32 <= n; i += 32)
    for (size_t k = 0; k < 4; ++k) h[k] = lane(h[k], wordAt(p + i + 8 * k));
  uint64_t result = mixed(n * kMultiplier);
  for (uint64_t lanes : h) result = mixed(result ^ lanes) * kMultiplier;
  for (; i + 8 <= n; i += 8) result = mixed(result ^ (wordAt(p + i) * kMultiplier)) * kMultiplier;
  uint64_t tail = 0;
  for (size_t k = 0; i + k < n; ++k) tail |= uint64_t{p[i + k]} << (8 * k);
  return mixed(result ^ (tail * kMultiplier) ^ (n - i));
}

}  // namespace qm
