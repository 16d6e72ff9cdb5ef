/*
 * Turns screen contents into PNG bytes with libpng's simplified API and hands them on to be
 * written to disk. The indexed screen is first expanded through the colour registers to 8-bit RGB,
 * then encoded in memory, so an encoding failure leaves no file behind. Encoder and write errors
 * are rethrown as FatalError, the kind callers of the screen functions expect.
 */
#include "platform/png_writer.h"

#include <png.h>

#include <stdexcept>

#include "core/fatal_error.h"
#include "platform/game_files.h"

namespace qm {

// The pixels must hold height rows of stride bytes with no padding; the size is not checked here.
std::vector<uint8_t> encodePng(int width, int height, bool alpha, const std::vector<uint8_t>& pixels) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(width);
  image.height = static_cast<png_uint_32>(height);
  image.format = alpha ? PNG_FORMAT_RGBA : PNG_FORMAT_RGB;
  const int stride = width * (alpha ? 4 : 3);
  png_alloc_size_t size = 0;
  // With no buffer given, libpng only reports the size needed; the second call does the writing.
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
  std::vector<uint8_t> rgb(static_cast<size_t>(kScreenBytes) * 3);
  for (size_t i = 0; i < screen.size(); ++i) {
    const Rgb6& c = registers[screen[i]];
    // Repeating the top bits at the bottom stretches 0..63 over the full 0..255: 63 gives 255 and
    // 32 gives 130.
    rgb[i * 3] = expandComponent(c.r);
    rgb[i * 3 + 1] = expandComponent(c.g);
    rgb[i * 3 + 2] = expandComponent(c.b);
  }
  try {
    return encodePng(kScreenWidth, kScreenHeight, false, rgb);
  } catch (const std::runtime_error& e) {
    throw FatalError(ErrorKind::FileAccess, "", std::string("cannot encode the picture: ") + e.what());
  }
}

void writeScreenPng(const std::filesystem::path& path, const Screen& screen, const std::array<Rgb6, 256>& registers,
                    SpecialTargets special) {
  const std::vector<uint8_t> png = encodeScreenPng(screen, registers);
  try {
    writeFileAtomically(path, png, special);
  } catch (const WriteError& e) {
    throw FatalError(ErrorKind::FileAccess, path.string(), e.what());
  }
}

void writeFileAtomically(const std::filesystem::path& dir, const std::string& name, std::span<const uint8_t> bytes) {
  GameFiles(dir).writeAtomically(name, bytes);
}

}  // namespace qm
