#pragma once
// The screen and palette types, shared by the game state and the platform.
#include <array>
#include <cstdint>

namespace qm {

constexpr int kScreenWidth = 320;
constexpr int kScreenHeight = 200;
constexpr int kScreenBytes = kScreenWidth * kScreenHeight;

// A 320x200 image of palette indices: FrameBuffer and VideoMemory.
using Screen = std::array<uint8_t, kScreenBytes>;
// 256 entries of red + 256 * green + 65536 * blue, 6-bit components.
using Palette = std::array<int32_t, 256>;
// One colour register as the screen shows it: 6-bit components.
struct Rgb6 {
  uint8_t r = 0, g = 0, b = 0;
};

// 8-bit RGB of a 6-bit colour-register component.
constexpr uint8_t expandComponent(uint8_t c) { return static_cast<uint8_t>((c << 2) | (c >> 4)); }

}  // namespace qm
