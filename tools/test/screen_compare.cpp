/*
 * Compares a PNG with the run's screen by decoded colour and words the first obstacle or the
 * differences. The size must be checked before the pixel loop, since the picture's pixel count
 * drives the index into screenRgb.
 */
#include "screen_compare.h"

#include "core/screen_types.h"
#include "png_picture.h"

namespace qm::gametest {

std::string screenDifference(std::span<const uint8_t> expectedPng, std::span<const uint8_t> screenRgb) {
  if (!bmp::looksLikePng(expectedPng)) return "the picture is not a PNG";
  bmp::Picture picture;
  try {
    picture = bmp::decodePng(expectedPng);
  } catch (const bmp::PictureError& e) {
    return std::string("the picture cannot be read (") + e.what() + ")";
  }
  if (picture.width != kScreenWidth || picture.height != kScreenHeight)
    return "the picture is " + std::to_string(picture.width) + " x " + std::to_string(picture.height) +
           ", not the screen's 320 x 200";
  const std::vector<bmp::Rgba> colours = bmp::pixelColours(picture);
  size_t differing = 0, first = 0;
  for (size_t i = 0; i < colours.size(); ++i) {
    // The screen has no alpha, so its pixels count as opaque.
    const bmp::Rgba shown{screenRgb[3 * i], screenRgb[3 * i + 1], screenRgb[3 * i + 2], 255};
    if (colours[i] == shown) continue;
    if (differing++ == 0) first = i;
  }
  if (differing == 0) return "";
  // Rows lie one after another: index 2245 is 2245 % 320 = 5 across and 2245 / 320 = 7 down.
  return std::to_string(differing) + " pixels differ, the first at (" + std::to_string(first % kScreenWidth) + ", " +
         std::to_string(first / kScreenWidth) + ")";
}

}  // namespace qm::gametest
