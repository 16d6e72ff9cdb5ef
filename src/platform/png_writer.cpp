#include "platform/png_writer.h"

#include <png.h>

#include "core/fatal_error.h"

namespace qm {

std::vector<uint8_t> encodeScreenPng(const Screen& screen, const std::array<Rgb6, 256>& registers) {
  const std::vector<uint8_t> rgb = screenRgb(screen, registers);
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = kScreenWidth;
  image.height = kScreenHeight;
  image.format = PNG_FORMAT_RGB;
  png_alloc_size_t size = 0;
  if (!png_image_write_to_memory(&image, nullptr, &size, 0, rgb.data(), kScreenWidth * 3, nullptr))
    throw FatalError(ErrorKind::FileAccess, "", std::string("cannot encode the picture: ") + image.message);
  std::vector<uint8_t> png(size);
  if (!png_image_write_to_memory(&image, png.data(), &size, 0, rgb.data(), kScreenWidth * 3, nullptr))
    throw FatalError(ErrorKind::FileAccess, "", std::string("cannot encode the picture: ") + image.message);
  png.resize(size);
  return png;
}

}  // namespace qm
