#pragma once
// loadBmp's drawing exactly as documented: the pixel bytes read one by one
// from the end of the colour table, rows bottom first, each row exactly
// width bytes, every pixel handed to a clipping setPixel. Reads of bytes
// past the end of the file stop the drawing.
#include <cstdint>
#include <span>

#include "core/game_state.h"

namespace qm::oracle {

void drawBmpLiteral(Screen& target, std::span<const uint8_t> file, int16_t x, int16_t y);

}  // namespace qm::oracle
