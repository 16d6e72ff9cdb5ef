#pragma once
// An RGBA PNG written beside its target and renamed over it.
#include <cstdint>
#include <filesystem>
#include <vector>

namespace qm::tools {

// Throws std::runtime_error naming the file on failure.
void writeRgbaPng(const std::filesystem::path& path, int width, int height, const std::vector<uint8_t>& rgba);

}  // namespace qm::tools
