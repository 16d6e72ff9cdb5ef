// The browser build's pictures: no libpng there.
#include "files/png/png_writer.h"
#include "files/png/stored_png.h"

namespace qm {

std::vector<uint8_t> encodeScreenPng(const Screen& screen, const std::array<Rgb6, 256>& registers) {
  return encodeStoredScreenPng(screen, registers);
}

}  // namespace qm
