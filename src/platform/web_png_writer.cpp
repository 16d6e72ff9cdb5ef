// The browser build's screenshots: no libpng there.
#include <cstdio>
#include <fstream>

#include "core/fatal_error.h"
#include "platform/png_writer.h"
#include "platform/stored_png.h"

namespace qm {

void writeScreenPng(const std::filesystem::path& path, const Screen& screen, const std::array<Rgb6, 256>& registers) {
  const std::vector<uint8_t> png = encodeScreenPng(screen, registers);
  std::filesystem::path temp = path;
  temp += ".part";
  std::ofstream out(temp, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
  out.close();
  if (!out || std::rename(temp.c_str(), path.c_str()) != 0) {
    std::remove(temp.c_str());
    throw FatalError(ErrorKind::FileAccess, path.string(), "cannot write the picture");
  }
}

}  // namespace qm
