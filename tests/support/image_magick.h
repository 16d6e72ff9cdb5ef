#pragma once
// BMP files written by ImageMagick's convert at test time, from a picture
// given as RGB pixels (passed to convert as a binary PPM).
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace qm::test {

struct Rgb8 {
  uint8_t r = 0, g = 0, b = 0;
  bool operator==(const Rgb8&) const = default;
};

// Runs `convert in.ppm <options> <format>:out`, returns the written bytes.
// Fails the calling test (ADD_FAILURE) and returns nothing when convert fails.
std::vector<uint8_t> convertPicture(const std::filesystem::path& workDir, int width, int height,
                                    const std::vector<Rgb8>& topDownPixels, const std::string& options,
                                    const std::string& format);

// The options that make an uncompressed 8-bit palette BMP.
inline const std::string kPaletteBmpOptions = "-type Palette -colors 256 -compress none";

}  // namespace qm::test
