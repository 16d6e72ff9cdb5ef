#pragma once
// A PNG encoder without a compression library: the pixel rows go into
// stored (uncompressed) deflate blocks. The browser build's encodeScreenPng,
// as it has no libpng; the files are larger, the pictures the same.
#include <array>
#include <cstdint>
#include <vector>

#include "core/screen_types.h"

namespace qm {

// The whole file of a 320x200 RGB PNG of the screen.
std::vector<uint8_t> encodeStoredScreenPng(const Screen& screen, const std::array<Rgb6, 256>& registers);

}  // namespace qm
