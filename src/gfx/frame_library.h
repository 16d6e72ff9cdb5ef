#pragma once
// The lowest drawing layer: whole-image clear and copy, keyed and clipped
// image put, image get, single pixels. Colours use their low byte only.
#include <cstdint>
#include <span>

#include "core/run_context.h"

namespace qm {

void initFrameLibrary();
void clearFrame(Screen& target, int16_t colour);
void copyFrame(const Screen& source, Screen& target);
void setPixel(Screen& target, int16_t x, int16_t y, int16_t colour);
// Callers pass x in 0..319 and y in 0..199; anything else reads as 0.
int16_t readPixel(const Screen& source, int16_t x, int16_t y);
// Draws an ImageBlock (width * 8, height, pixels); pixels equal to the low
// byte of key are transparent. Never reads past the end of the block.
void putImage(Screen& target, std::span<const uint8_t> block, int16_t x, int16_t y, int16_t key);
// Cuts (x1, y1)-(x2, y2), both inclusive, into an ImageBlock. Writes at
// most block.size() bytes; source pixels outside the screen read as 0.
void getImage(const Screen& source, std::span<uint8_t> block, int16_t x1, int16_t y1, int16_t x2, int16_t y2);

// The wait for vertical retrace: the point where a frame is shown.
void waitForVerticalRetrace(Game& g);

// Width and height from an ImageBlock header.
inline int blockWidth(std::span<const uint8_t> block) {
  return block.size() < 4 ? 0 : (block[0] | (block[1] << 8)) >> 3;
}
inline int blockHeight(std::span<const uint8_t> block) {
  return block.size() < 4 ? 0 : block[2] | (block[3] << 8);
}

}  // namespace qm
