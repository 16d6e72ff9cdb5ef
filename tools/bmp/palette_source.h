#pragma once
// The palette of --palette: an engine .pal file (6-bit components), the
// colour table of a BMP or the palette of an indexed PNG; entry 0 is the
// key colour.
#include <filesystem>
#include <span>
#include <vector>

#include "picture.h"

namespace qm::bmp {

// The whole file, refused past kLargestFile or when it is no regular file.
std::vector<uint8_t> readInputFile(const std::filesystem::path& path);

// A picture file, PNG or BMP by its first bytes. Throws PictureError.
Picture decodePicture(std::span<const uint8_t> bytes);

// Throws PictureError.
std::vector<Rgba> readPalette(const std::filesystem::path& path);

}  // namespace qm::bmp
