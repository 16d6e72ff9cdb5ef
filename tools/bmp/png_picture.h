#pragma once
// PNG files read with libpng: an indexed PNG keeps its palette in order,
// every other kind (grey, RGB, with or without alpha, 16 bits a channel)
// becomes a colour a pixel.
#include <cstdint>
#include <span>

#include "picture.h"

namespace qm::bmp {

bool looksLikePng(std::span<const uint8_t> bytes);

// Throws PictureError for a damaged, truncated or oversized file.
Picture decodePng(std::span<const uint8_t> bytes);

}  // namespace qm::bmp
