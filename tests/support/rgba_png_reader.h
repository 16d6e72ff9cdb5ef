#pragma once
// Reads a PNG file as 8-bit RGBA, whatever its own format.
#include <cstdint>
#include <filesystem>
#include <vector>

namespace qm::test {

// False when the file is not a readable PNG.
bool readRgba(const std::filesystem::path& path, int& width, int& height, std::vector<uint8_t>& rgba);

}  // namespace qm::test
