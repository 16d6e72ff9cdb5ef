#pragma once
// drawText as documented: for each character every glyph of the table is
// looked at, and every pixel of a matching glyph set through setPixel.
#include <cstdint>
#include <string_view>

#include "core/game_state.h"

namespace qm::oracle {

void drawTextLiteral(GameState& g, std::string_view text, int16_t x, int16_t y);

}  // namespace qm::oracle
