#pragma once
// putImage exactly as documented: every pixel byte in storage order, the key
// test first, then the four clipping tests. Stops at the end of the block.
#include <cstdint>
#include <span>

#include "core/game_state.h"

namespace qm::oracle {

void putImageLiteral(Screen& target, std::span<const uint8_t> block, int16_t x, int16_t y, int16_t key);

}  // namespace qm::oracle
