#pragma once
// A picture's colours mapped onto a palette whose entry 0 is the key
// colour: see-through pixels become entry 0, every other pixel its nearest
// colour among the other entries.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "picture.h"

namespace qm::bmp {

struct Mapping {
  std::vector<uint8_t> indices;  // top row first
  size_t changed = 0;            // pixels whose colour, as the engine shows it, is not in the palette
  size_t partlyTransparent = 0;  // taken as opaque
  size_t keyAlsoOpaque = 0;      // key-coloured pixels made see-through though another entry has the colour
};

// Entry 0 takes fully transparent pixels and, in an indexed picture whose
// entry 0 shows the palette's key colour, the pixels of that entry; in an
// RGB picture without transparent pixels, those of exactly the key colour.
// Throws PictureError for a palette with no entry but the key.
Mapping mapToPalette(const Picture& picture, const std::vector<Rgba>& palette);

}  // namespace qm::bmp
