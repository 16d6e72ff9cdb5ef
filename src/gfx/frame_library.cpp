/*
 * Holds the pixel primitives for a Screen, one byte per pixel in rows of kScreenWidth. Colours
 * arrive as 16-bit numbers and keep their low byte. getImage writes a block as a four-byte header
 * followed by the pixels row by row, and putImage draws such a block with one colour left
 * transparent.
 */
#include "gfx/frame_library.h"

#include <algorithm>
#include <cstring>

#include "platform/platform.h"

namespace qm {

void initFrameLibrary() {
  // The primitives are plain functions here; nothing needs decoding first.
}

void clearFrame(Screen& target, int16_t colour) {
  target.fill(static_cast<uint8_t>(colour & 0xFF));
}

void copyFrame(const Screen& source, Screen& target) {
  std::memcpy(target.data(), source.data(), target.size());
}

void setPixel(Screen& target, int16_t x, int16_t y, int16_t colour) {
  if (x >= 0 && y >= 0 && x < kScreenWidth && y < kScreenHeight)
    target[static_cast<size_t>(x + kScreenWidth * y)] = static_cast<uint8_t>(colour & 0xFF);
}

int16_t readPixel(const Screen& source, int16_t x, int16_t y) {
  if (x < 0 || y < 0 || x >= kScreenWidth || y >= kScreenHeight) return 0;
  return source[static_cast<size_t>(x + kScreenWidth * y)];
}

void putImage(Screen& target, std::span<const uint8_t> block, int16_t x, int16_t y, int16_t key) {
  const int w = blockWidth(block);
  const int h = blockHeight(block);
  if (w == 0 || h == 0) return;
  const uint8_t keyByte = static_cast<uint8_t>(key & 0xFF);
  // Bytes present after the header, which may be fewer than the w * h it announces.
  const size_t available = block.size() - 4;
  // Clip once: the visible columns and rows of the block.
  const int c0 = std::max(0, -int{x});
  // Widened to int, so a far negative x or y cannot overflow when negated or subtracted.
  const int c1 = std::min(w, kScreenWidth - int{x});
  const int r0 = std::max(0, -int{y});
  const int r1 = std::min(h, kScreenHeight - int{y});
  if (c0 >= c1 || r0 >= r1) return;
  const uint8_t* pixels = block.data() + 4;
  for (int r = r0; r < r1; ++r) {
    const size_t rowStart = static_cast<size_t>(r) * static_cast<size_t>(w);
    if (rowStart + static_cast<size_t>(c0) >= available) break;
    // A short block is drawn as far as it goes: with w = 16 and 40 bytes, row 2 starts at 32 and
    // has 8 pixels left.
    const int end = static_cast<int>(std::min<size_t>(static_cast<size_t>(c1), available - rowStart));
    const uint8_t* src = pixels + rowStart + c0;
    uint8_t* dst = target.data() + (y + r) * kScreenWidth + (x + c0);
    for (int i = 0, n = end - c0; i < n; ++i) {
      const uint8_t p = src[i];
      if (p != keyByte) dst[i] = p;
    }
  }
}

void getImage(const Screen& source, std::span<uint8_t> block, int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
  const int w = x2 - x1 + 1;
  const int h = y2 - y1 + 1;
  if (block.size() < 4) return;
  // The width is stored in bits, so 16 pixels are written as 128; the height is a plain row count.
  // Both are little-endian.
  const uint16_t wordW = static_cast<uint16_t>(w * 8);
  const uint16_t wordH = static_cast<uint16_t>(h);
  block[0] = static_cast<uint8_t>(wordW & 0xFF);
  block[1] = static_cast<uint8_t>(wordW >> 8);
  block[2] = static_cast<uint8_t>(wordH & 0xFF);
  block[3] = static_cast<uint8_t>(wordH >> 8);
  size_t at = 4;
  for (int y = y1; y <= y2; ++y) {
    for (int x = x1; x <= x2; ++x) {
      // A block that is too small keeps the full size in its header and gets as many pixels as
      // fit.
      if (at >= block.size()) return;
      // Positions off the screen are stored as 0, so the rows keep their length.
      block[at++] = static_cast<uint8_t>(readPixel(source, static_cast<int16_t>(x), static_cast<int16_t>(y)));
    }
  }
}

void waitForVerticalRetrace(Game& g) { g.run.platform->waitForRetrace(); }

}  // namespace qm
