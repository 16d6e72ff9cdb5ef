#pragma once
// drawText exactly as documented: each character, each glyph whose name is
// that character in table order, column by column and row by row, every
// pixel through setPixel's clipping. What the fast drawText must match.
#include <cstdint>
#include <string_view>

#include "core/game_state.h"

namespace qm::oracle {

void drawTextLiteral(GameState& g, std::string_view text, int16_t x, int16_t y);

}  // namespace qm::oracle
