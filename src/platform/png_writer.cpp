#include "platform/png_writer.h"

#include <png.h>

#include <cstdio>

#include "core/fatal_error.h"
#include "platform/game_files.h"

namespace qm {

std::vector<uint8_t> encodeScreenPng(const Screen& screen, const std::array<Rgb6, 256>& registers) {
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
  png_alloc_size_t size = 0;
  if (!png_image_write_to_memory(&image, nullptr, &size, 0, rgb.data(), kScreenWidth * 3, nullptr))
    throw FatalError(ErrorKind::FileAccess, "", std::string("cannot encode the picture: ") + image.message);
  std::vector<uint8_t> png(size);
  if (!png_image_write_to_memory(&image, png.data(), &size, 0, rgb.data(), kScreenWidth * 3, nullptr))
    throw FatalError(ErrorKind::FileAccess, "", std::string("cannot encode the picture: ") + image.message);
  png.resize(size);
  return png;
}

void writeScreenPng(const std::filesystem::path& path, const Screen& screen, const std::array<Rgb6, 256>& registers) {
  const std::vector<uint8_t> png = encodeScreenPng(screen, registers);
  std::filesystem::path temp = path;
  temp += ".part";
  std::FILE* out = std::fopen(temp.c_str(), "wb");
  bool ok = out && std::fwrite(png.data(), 1, png.size(), out) == png.size();
  if (out && std::fclose(out) != 0) ok = false;
  if (!ok || std::rename(temp.c_str(), path.c_str()) != 0) {
    std::remove(temp.c_str());
    throw FatalError(ErrorKind::FileAccess, path.string(), ok ? "cannot rename" : "cannot write");
  }
}

void writeFileAtomically(const std::filesystem::path& dir, const std::string& name, std::span<const uint8_t> bytes) {
  GameFiles(dir).writeAtomically(name, bytes);
}

}  // namespace qm
