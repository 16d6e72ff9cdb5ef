#pragma once
// Keyed drawing of one ImageBlock, with 16x16 blocks copied a row at a time.
// Same pixels as putImage; only faster for the map's tiles and frames.
#include <cstdint>
#include <cstring>
#include <span>

#include "app/game_state.h"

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
inline void blendRows(uint8_t* dst, const uint8_t* pixels, int r0, int r1, Row16 key) {
  for (int r = r0; r < r1; ++r, dst += kScreenWidth) {
    Row16 s, d;
    std::memcpy(&s, pixels + r * kBlitSide, sizeof s);
    std::memcpy(&d, dst, sizeof d);
    const Row16 transparent = (Row16)(s == key);
    const Row16 out = (d & transparent) | (s & ~transparent);
    std::memcpy(dst, &out, sizeof out);
  }
}

// Any block, any position: 16x16 blocks fast, every other shape by putImage.
void putBlockFast(Screen& target, std::span<const uint8_t> block, int x, int y, uint8_t key);

}  // namespace qm
