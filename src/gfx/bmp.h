#pragma once
// 8-bit BMP pictures: loading into the FrameBuffer.
#include <cstdint>
#include <string_view>
#include <vector>

#include "core/game_state.h"

namespace qm {

// The largest picture drawn: a screen wide, two screens high (the sheets).
constexpr int kLargestBmpWidth = 320, kLargestBmpHeight = 400;
// Room for such a picture even at 32 bits a pixel; larger files are refused unread.
constexpr size_t kBmpFileLimit = 1 << 20;

// Sets basePalette from the file's colour table and draws its pixels into the
// FrameBuffer with the picture's top-left pixel at (x, y). Pictures of another
// bit depth are opened and left undrawn, the palette untouched.
void loadBmp(GameState& g, std::string_view file, int16_t x, int16_t y);
// The same for the bytes of `file`, already read.
void drawBmp(GameState& g, const std::vector<uint8_t>& bytes, std::string_view file, int16_t x, int16_t y);

}  // namespace qm
