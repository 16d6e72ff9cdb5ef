#pragma once
// Picture files written at test time by other programs (ImageMagick,
// Pillow, netpbm) from a source picture, and ImageMagick's decode of a
// file: what a picture shows, to compare the engine's drawing with.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "support/image_magick.h"

namespace qm::test {

struct Rgba8 {
  uint8_t r = 0, g = 0, b = 0, a = 255;
  bool operator==(const Rgba8&) const = default;
};

// Writes a binary PPM of the pixels (top row first).
void writePpm(const std::filesystem::path& file, int width, int height, const std::vector<Rgb8>& pixels);

// Runs `command` through the shell with {in} and {out} replaced by the
// quoted paths, then returns what it wrote to `out`; fails the test
// (ADD_FAILURE) and returns nothing when the command fails.
std::vector<uint8_t> writtenBy(const std::string& command, const std::filesystem::path& in,
                               const std::filesystem::path& out);

// Pillow (Debian's python3-pil) with the system's own Python.
std::string pillow(const std::string& pythonLines);

// The pixels of a picture file as ImageMagick decodes them, top row first.
std::vector<Rgba8> decodedByImageMagick(const std::filesystem::path& file);

}  // namespace qm::test
