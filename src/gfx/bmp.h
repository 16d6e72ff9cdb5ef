#pragma once
// 8-bit BMP pictures: loading into the FrameBuffer and full-screen display.
#include <cstdint>
#include <string_view>

#include "app/game_state.h"

namespace qm {

void loadBmp(GameState& g, std::string_view file, int16_t x, int16_t y);
void displayImage(GameState& g, std::string_view name);

}  // namespace qm
