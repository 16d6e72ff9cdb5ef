#pragma once
// A picture as the BMP tool reads it from another program's file: palette
// indices with their colours, or a colour for every pixel.
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace qm::bmp {

struct Rgba {
  uint8_t r = 0, g = 0, b = 0, a = 255;
  bool operator==(const Rgba&) const = default;
};

// The largest picture read, either way: far beyond the two screens of a
// sheet, small enough that a hostile header cannot exhaust memory.
constexpr int kLargestSide = 4096;
// The largest file read.
constexpr size_t kLargestFile = 64u << 20;

struct Picture {
  int width = 0, height = 0;
  bool indexed = false;
  std::vector<Rgba> palette;     // indexed: the colours in their order (at most 256)
  std::vector<uint8_t> indices;  // indexed: width x height, top row first
  std::vector<Rgba> pixels;      // otherwise: width x height, top row first
};

// A file that cannot be read as a picture; the text says why.
class PictureError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The colour of every pixel, whichever form the picture has.
std::vector<Rgba> pixelColours(const Picture& picture);

// Why a picture of that size is not read, empty when it is: sides of 0 or
// beyond kLargestSide.
std::string sizeProblem(int64_t width, int64_t height);
// Throws PictureError with the above.
void checkSize(int64_t width, int64_t height);

}  // namespace qm::bmp
