/*
 * Passes pixels to ImageMagick through a temporary PPM and returns the converted file's bytes.
 */
#include "support/image_magick.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>

namespace qm::test {

std::vector<uint8_t> convertPicture(const std::filesystem::path& workDir, int width, int height,
                                    const std::vector<Rgb8>& topDownPixels, const std::string& options,
                                    const std::string& format) {
  const std::filesystem::path in = workDir / "source.ppm";
  const std::filesystem::path out = workDir / ("converted." + format);
  {
    // The inner block closes the stream, so that all pixels are on disk before convert reads them.
    std::ofstream ppm(in, std::ios::binary);
    ppm << "P6\n" << width << " " << height << "\n255\n";
    for (const Rgb8& p : topDownPixels) ppm.put(static_cast<char>(p.r)).put(static_cast<char>(p.g)).put(static_cast<char>(p.b));
  }
  // Paths are quoted, but `options` is left bare so that the shell splits it into separate
  // arguments. The prefix before the output path sets the format.
  const std::string command =
      "convert '" + in.string() + "' " + options + " " + format + ":'" + out.string() + "' 2>&1";
  if (std::system(command.c_str()) != 0) {
    ADD_FAILURE() << "ImageMagick failed (is it installed?): " << command;
    return {};
  }
  std::ifstream file(out, std::ios::binary);
  std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
  std::filesystem::remove(in);
  std::filesystem::remove(out);
  return bytes;
}

}  // namespace qm::test
