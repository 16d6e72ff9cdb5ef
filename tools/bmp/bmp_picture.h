#pragma once
// BMP files as other programs write them: 1, 4, 8, 16, 24 or 32 bits a
// pixel, bottom-up or top-down, uncompressed, RLE4 or RLE8, bit fields.
#include <cstdint>
#include <span>

#include "picture.h"

namespace qm::bmp {

// Throws PictureError for what it cannot read or what is damaged.
Picture decodeBmp(std::span<const uint8_t> bytes);

}  // namespace qm::bmp
