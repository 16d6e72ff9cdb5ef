#pragma once
// Writes the one picture format the engine reads: uncompressed 8-bit BMP
// with a 40-byte information header and a full 256-entry colour table.
// Shared by the tools and the tests, so that every picture they make is
// made the same way.
#include <array>
#include <cstdint>
#include <vector>

namespace qm {

struct Rgb {
  uint8_t r = 0, g = 0, b = 0;
};

using ColourTable = std::array<Rgb, 256>;

// `pixels` holds width x height indices, top row first; rows are padded to
// whole 4-byte words in the file.
std::vector<uint8_t> encodeBmp8(int width, int height, const std::vector<uint8_t>& pixels,
                                const ColourTable& colours);

}  // namespace qm
