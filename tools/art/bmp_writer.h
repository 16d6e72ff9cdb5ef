#pragma once
// Writes the one picture format the engine reads: uncompressed 8-bit BMP
// with a 40-byte information header and a full 256-entry colour table.
#include <array>
#include <cstdint>
#include <vector>

namespace qm::art {

struct Rgb {
  uint8_t r = 0, g = 0, b = 0;
};

using ColourTable = std::array<Rgb, 256>;

// `pixels` holds width x height indices, top row first. Width must be a
// multiple of 4, since the reader skips no row padding.
std::vector<uint8_t> encodeBmp8(int width, int height, const std::vector<uint8_t>& pixels,
                                const ColourTable& colours);

}  // namespace qm::art
