/*
 * Decodes a PNG in two libpng steps: the header first, then the pixels, converted into a buffer
 * sized from it.
 */
#include "support/rgba_png_reader.h"

#include <png.h>

namespace qm::test {

bool readRgba(const std::filesystem::path& path, int& width, int& height, std::vector<uint8_t>& rgba) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.string().c_str())) return false;
  // Set before PNG_IMAGE_SIZE, which depends on it: 3 by 2 pixels need 24 bytes.
  image.format = PNG_FORMAT_RGBA;
  width = static_cast<int>(image.width);
  height = static_cast<int>(image.height);
  rgba.resize(PNG_IMAGE_SIZE(image));
  return png_image_finish_read(&image, nullptr, rgba.data(), 0, nullptr) != 0;
}

}  // namespace qm::test
