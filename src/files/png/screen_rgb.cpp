/*
 * Looks each pixel's index up in the colour registers and writes three bytes: pixel 2 fills bytes
 * 6, 7 and 8.
 */
#include "files/png/png_writer.h"

namespace qm {

std::vector<uint8_t> screenRgb(const Screen& screen, const std::array<Rgb6, 256>& registers) {
  std::vector<uint8_t> rgb(static_cast<size_t>(kScreenBytes) * 3);
  for (size_t i = 0; i < screen.size(); ++i) {
    const Rgb6& c = registers[screen[i]];
    rgb[i * 3] = expandComponent(c.r);
    rgb[i * 3 + 1] = expandComponent(c.g);
    rgb[i * 3 + 2] = expandComponent(c.b);
  }
  return rgb;
}

}  // namespace qm
