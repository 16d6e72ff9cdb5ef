#pragma once
// The two palettes, the hardware colour registers and the .pal files.
#include <cstdint>
#include <string_view>

#include "core/game_state.h"

namespace qm {

struct Components {
  int32_t red = 0, green = 0, blue = 0;
};

// blue = v div 65536, green = (v mod 65536) div 256, red = (v mod 65536) mod 256.
Components splitColour(int32_t value);
constexpr int32_t joinColour(int32_t red, int32_t green, int32_t blue) { return red + 256 * green + 65536 * blue; }

// Registers 0..255 one at a time from basePalette.
void applyPalette(GameState& g);
// All 256 registers in one operation.
void showPalette(GameState& g, const Palette& palette);
void readPaletteFile(GameState& g, std::string_view name, Palette& target);
void writePaletteFile(GameState& g, std::string_view name, const Palette& source);

}  // namespace qm
