#pragma once
// The two palettes, the hardware colour registers and the .pal files.
#include <cstdint>
#include <string_view>
#include <vector>

#include "core/run_context.h"

namespace qm {

// 256 numbers with room to spare; a larger palette file is refused unread.
constexpr size_t kPaletteFileLimit = 64 * 1024;

struct Components {
  int32_t red = 0, green = 0, blue = 0;
};

// blue = v div 65536, green = (v mod 65536) div 256, red = (v mod 65536) mod 256.
Components splitColour(int32_t value);
constexpr int32_t joinColour(int32_t red, int32_t green, int32_t blue) { return red + 256 * green + 65536 * blue; }

// Registers 0..255 one at a time from basePalette.
void applyPalette(Game& g);
// All 256 registers in one operation.
void showPalette(Game& g, const Palette& palette);
void readPaletteFile(Game& g, std::string_view name, Palette& target);
void writePaletteFile(Game& g, std::string_view name, const Palette& source);
// What writePaletteFile writes: a line " <value> " CR LF per entry.
std::vector<uint8_t> paletteFileBytes(const Palette& source);

}  // namespace qm
