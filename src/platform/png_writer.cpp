#include "platform/png_writer.h"

#include <png.h>

#include <cstdio>
#include <vector>

#include "core/fatal_error.h"

namespace qm {

void writeScreenPng(const std::filesystem::path& path, const Screen& screen, const std::array<Rgb6, 256>& registers) {
  std::vector<uint8_t> rgb(static_cast<size_t>(kScreenBytes) * 3);
  for (size_t i = 0; i < screen.size(); ++i) {
    const Rgb6& c = registers[screen[i]];
    rgb[i * 3] = expandComponent(c.r);
    rgb[i * 3 + 1] = expandComponent(c.g);
    rgb[i * 3 + 2] = expandComponent(c.b);
  }
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = kScreenWidth;
  image.height = kScreenHeight;
  image.format = PNG_FORMAT_RGB;
  std::filesystem::path temp = path;
  temp += ".part";
  bool ok = png_image_write_to_file(&image, temp.c_str(), 0, rgb.data(), kScreenWidth * 3, nullptr) != 0;
  if (!ok || std::rename(temp.c_str(), path.c_str()) != 0) {
    std::remove(temp.c_str());
    throw FatalError(ErrorKind::FileAccess, path.string(), ok ? "cannot rename" : image.message);
  }
}

}  // namespace qm
