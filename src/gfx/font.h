#pragma once
// The 8x8 bitmap font of 75 glyphs and the text and rectangle drawing built on it.
#include <cstdint>
#include <string_view>

#include "app/game_state.h"

namespace qm {

void loadFont(GameState& g);
void setTextColours(GameState& g, int16_t ink, int16_t background, int16_t spacing);
void drawText(GameState& g, std::string_view text, int16_t x, int16_t y);
void drawRectOutline(GameState& g, int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t colour);

}  // namespace qm
