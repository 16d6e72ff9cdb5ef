/*
 * Gives both forms of a picture as plain colours and holds the size limit that decoders ask about
 * before they reserve memory for pixels.
 */
#include "picture.h"

namespace qm::bmp {

std::vector<Rgba> pixelColours(const Picture& picture) {
  if (!picture.indexed) return picture.pixels;
  std::vector<Rgba> out;
  out.reserve(picture.indices.size());
  // The index is not checked here: each must be below the palette's size, which takePixels makes
  // sure of for PNGs.
  for (uint8_t i : picture.indices) out.push_back(picture.palette[i]);
  return out;
}

std::string sizeProblem(int64_t width, int64_t height) {
  const std::string size = "a picture of " + std::to_string(width) + " x " + std::to_string(height) + " pixels";
  if (width <= 0 || height <= 0) return size;
  if (width > kLargestSide || height > kLargestSide)
    return size + "; at most " + std::to_string(kLargestSide) + " x " + std::to_string(kLargestSide) + " is read";
  return {};
}

void checkSize(int64_t width, int64_t height) {
  const std::string problem = sizeProblem(width, height);
  if (!problem.empty()) throw PictureError(problem);
}

}  // namespace qm::bmp
