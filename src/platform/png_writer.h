#pragma once
// PNG pictures of the screen, as the colour registers show it.
#include <array>
#include <filesystem>

#include "core/screen_types.h"
#include "platform/platform.h"

namespace qm {

// 8-bit RGB of a 6-bit colour-register component.
constexpr uint8_t expandComponent(uint8_t c) { return static_cast<uint8_t>((c << 2) | (c >> 4)); }

// Writes a 320x200 RGB PNG; throws FatalError(FileAccess) on failure.
void writeScreenPng(const std::filesystem::path& path, const Screen& screen, const std::array<Rgb6, 256>& registers);

}  // namespace qm
