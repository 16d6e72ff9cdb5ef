#pragma once
// Tile, character and portrait sheets: the image-save files and their conversion from BMP.
#include <cstdint>
#include <span>
#include <string_view>

#include "app/game_state.h"

namespace qm {

void loadTileSheets(GameState& g);
void loadPortraits(GameState& g);
void convertSheets(GameState& g);

}  // namespace qm
