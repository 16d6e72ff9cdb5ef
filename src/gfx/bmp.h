#pragma once
// 8-bit BMP pictures: loading into the FrameBuffer.
#include <cstdint>
#include <string_view>
#include <vector>

#include "core/run_context.h"

namespace qm {

// Pictures of any size are drawn, clipped at the screen's edges. A file above
// 1 MiB (sixteen screens of 8-bit pixels) is refused unread.
constexpr size_t kBmpFileLimit = 1 << 20;

// Rows are padded to whole 4-byte words, as every BMP writer does; for the
// widths the pictures are made with (multiples of 4) there is no padding.
constexpr int64_t bmpRowStride(int64_t width) { return (width + 3) / 4 * 4; }

// Sets basePalette from the file's colour table and draws its pixels into the
// FrameBuffer with the picture's top-left pixel at (x, y); what falls off the
// screen is dropped. Pictures of another
// bit depth are opened and left undrawn, the palette untouched.
void loadBmp(Game& g, std::string_view file, int16_t x, int16_t y);
// The same for the bytes of `file`, already read.
void drawBmp(GameState& g, const std::vector<uint8_t>& bytes, std::string_view file, int16_t x, int16_t y);

}  // namespace qm
