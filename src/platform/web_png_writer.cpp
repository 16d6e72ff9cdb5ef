// The browser build's pictures: no libpng there.
#include "platform/png_writer.h"
#include "platform/stored_png.h"

namespace qm {

std::vector<uint8_t> encodeScreenPng(const Screen& screen, const std::array<Rgb6, 256>& registers) {
  return encodeStoredScreenPng(screen, registers);
}

}  // namespace qm
