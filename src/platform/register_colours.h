#pragma once
// The colour registers as a picture's 32-bit pixels, in whatever layout the
// window's surface or the page's canvas stores them.
#include <array>
#include <cstdint>

#include "platform/platform.h"

namespace qm {

// `pixel(r, g, b)` gives the stored pixel of 8-bit components.
template <typename Pixel>
std::array<uint32_t, 256> registerColours(const std::array<Rgb6, 256>& registers, Pixel pixel) {
  std::array<uint32_t, 256> colours{};
  for (size_t i = 0; i < colours.size(); ++i)
    colours[i] = pixel(expandComponent(registers[i].r), expandComponent(registers[i].g), expandComponent(registers[i].b));
  return colours;
}

}  // namespace qm
