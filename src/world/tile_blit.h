#pragma once
// Keyed drawing of one ImageBlock, with 16x16 blocks copied a row at a time.
// Same pixels as putImage; only faster for the map's tiles and frames.
#include <array>
#include <cstdint>
#include <cstring>
#include <span>

#include "core/game_state.h"

namespace qm {

inline constexpr int kBlitSide = 16;

inline bool is16x16(const uint8_t* block) {
  return block[0] == kBlitSide * 8 && block[1] == 0 && block[2] == kBlitSide && block[3] == 0;
}

// Sixteen pixels at once; the compiler maps this onto the machine's vector unit.
typedef uint8_t Row16 __attribute__((vector_size(16)));

inline Row16 keyRow(uint8_t key) {
  Row16 k;
  std::memset(&k, key, sizeof k);
  return k;
}

// Rows r0..r1-1 of a 16x16 block's pixels onto dst (the target byte of the
// block's row r0, column 0), keeping the target where a pixel equals the key.
inline void blendRow(uint8_t* dst, const uint8_t* src, Row16 key) {
  Row16 s, d;
  std::memcpy(&s, src, sizeof s);
  std::memcpy(&d, dst, sizeof d);
  const Row16 transparent = (Row16)(s == key);
  const Row16 out = (d & transparent) | (s & ~transparent);
  std::memcpy(dst, &out, sizeof out);
}

// Layers of tiles onto one spot in a single sweep: each row is read once,
// blended with the given 16x16 pixel blocks in order, and written once.
template <size_t N>
inline void blendLayeredRows(uint8_t* dst, const std::array<const uint8_t*, N>& layers, int r0, int r1, Row16 key) {
  for (int r = r0; r < r1; ++r, dst += kScreenWidth) {
    Row16 d;
    std::memcpy(&d, dst, sizeof d);
    for (const uint8_t* pixels : layers) {
      Row16 s;
      std::memcpy(&s, pixels + r * kBlitSide, sizeof s);
      const Row16 transparent = (Row16)(s == key);
      d = (d & transparent) | (s & ~transparent);
    }
    std::memcpy(dst, &d, sizeof d);
  }
}

inline void blendRows(uint8_t* dst, const uint8_t* pixels, int r0, int r1, Row16 key) {
  if (r0 == 0 && r1 == kBlitSide) {
#pragma GCC unroll 16
    for (int r = 0; r < kBlitSide; ++r) blendRow(dst + r * kScreenWidth, pixels + r * kBlitSide, key);
    return;
  }
  for (int r = r0; r < r1; ++r, dst += kScreenWidth) blendRow(dst, pixels + r * kBlitSide, key);
}

// The pixels of a 16x16 block at (x, y), drawn only on screen rows
// top..bottom-1 (and, as always, only on the screen).
void putTile16InRows(Screen& target, const uint8_t* pixels, int x, int y, int top, int bottom, uint8_t key);

}  // namespace qm
