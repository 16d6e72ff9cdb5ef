/*
 * Encodes pixels in memory through libpng's simplified API and turns its failures into exceptions:
 * runtime_error from the general encoder, FatalError from the screen one.
 */
#include "files/png/png_writer.h"

#include <png.h>

#include <stdexcept>

#include "core/fatal_error.h"

namespace qm {

std::vector<uint8_t> encodePng(int width, int height, bool alpha, const std::vector<uint8_t>& pixels) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(width);
  image.height = static_cast<png_uint_32>(height);
  image.format = alpha ? PNG_FORMAT_RGBA : PNG_FORMAT_RGB;
  const int stride = width * (alpha ? 4 : 3);
  png_alloc_size_t size = 0;
  // Without a buffer, libpng only reports in size how many bytes the PNG needs; the second call
  // then writes them.
  if (!png_image_write_to_memory(&image, nullptr, &size, 0, pixels.data(), stride, nullptr))
    throw std::runtime_error(image.message);
  std::vector<uint8_t> bytes(size);
  if (!png_image_write_to_memory(&image, bytes.data(), &size, 0, pixels.data(), stride, nullptr))
    throw std::runtime_error(image.message);
  // The second call sets size to the bytes really written.
  bytes.resize(size);
  return bytes;
}

std::vector<uint8_t> encodeScreenPng(const Screen& screen, const std::array<Rgb6, 256>& registers) {
  try {
    return encodePng(kScreenWidth, kScreenHeight, false, screenRgb(screen, registers));
  } catch (const std::runtime_error& e) {
    throw FatalError(ErrorKind::FileAccess, "", std::string("cannot encode the picture: ") + e.what());
  }
}

}  // namespace qm
