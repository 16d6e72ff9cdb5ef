/*
 * Writes the picture to a ".part" file beside the target and renames it over the target only after
 * the write succeeded, so a failed write leaves an existing picture as it was.
 */
#include "rgba_png.h"

#include <png.h>

#include <stdexcept>
#include <system_error>

namespace qm::tools {

void writeRgbaPng(const std::filesystem::path& path, int width, int height, const std::vector<uint8_t>& rgba) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(width);
  image.height = static_cast<png_uint_32>(height);
  image.format = PNG_FORMAT_RGBA;
  std::filesystem::path temp = path;
  temp += ".part";
  // The row step is width x 4 bytes, top row first; `rgba` must hold height such rows.
  if (png_image_write_to_file(&image, temp.c_str(), 0, rgba.data(), width * 4, nullptr) == 0) {
    std::string why = image.message;
    std::error_code ec;
    std::filesystem::remove(temp, ec);
    throw std::runtime_error(path.string() + ": cannot write the picture (" + why + ")");
  }
  std::error_code ec;
  std::filesystem::rename(temp, path, ec);
  if (ec) {
    std::filesystem::remove(temp, ec);
    throw std::runtime_error(path.string() + ": cannot write the picture (" + ec.message() + ")");
  }
}

}  // namespace qm::tools
