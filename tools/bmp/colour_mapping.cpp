#include "colour_mapping.h"

#include <unordered_map>

namespace qm::bmp {

namespace {

// The same colour as the engine shows it: at 6 bits a component.
bool sameColour(const Rgba& a, const Rgba& b) { return a.r / 4 == b.r / 4 && a.g / 4 == b.g / 4 && a.b / 4 == b.b / 4; }

int distance(const Rgba& a, const Rgba& b) {
  const int dr = a.r - b.r, dg = a.g - b.g, db = a.b - b.b;
  return dr * dr + dg * dg + db * db;
}

// The entry but the key that shows the colour, else the nearest; the
// lowest of equally near ones.
uint8_t nearestOpaque(const Rgba& colour, const std::vector<Rgba>& palette) {
  for (size_t k = 1; k < palette.size(); ++k)
    if (sameColour(colour, palette[k])) return static_cast<uint8_t>(k);
  size_t best = 1;
  for (size_t k = 2; k < palette.size(); ++k)
    if (distance(colour, palette[k]) < distance(colour, palette[best])) best = k;
  return static_cast<uint8_t>(best);
}

}  // namespace

Mapping mapToPalette(const Picture& picture, const std::vector<Rgba>& palette) {
  if (palette.size() < 2) throw PictureError("the palette has no colour besides the key colour, entry 0");
  const std::vector<Rgba> pixels = pixelColours(picture);
  bool seeThrough = false;
  for (const Rgba& p : pixels) seeThrough = seeThrough || p.a == 0;
  bool keyRepeated = false;
  for (size_t k = 1; k < palette.size(); ++k) keyRepeated = keyRepeated || sameColour(palette[k], palette[0]);
  // An indexed picture's own entry 0 is its key colour when it shows the palette's.
  const bool indexedKey = picture.indexed && sameColour(picture.palette[0], palette[0]);

  Mapping m;
  m.indices.reserve(pixels.size());
  std::unordered_map<uint32_t, uint8_t> nearest;
  for (size_t i = 0; i < pixels.size(); ++i) {
    const Rgba& p = pixels[i];
    const bool key = picture.indexed ? p.a == 0 || (indexedKey && picture.indices[i] == 0)
                                     : p.a == 0 || (!seeThrough && sameColour(p, palette[0]));
    if (key) {
      m.indices.push_back(0);
      if (!picture.indexed && p.a != 0 && keyRepeated) ++m.keyAlsoOpaque;
      continue;
    }
    if (p.a != 255) ++m.partlyTransparent;
    const uint32_t rgb = uint32_t{p.r} << 16 | uint32_t{p.g} << 8 | p.b;
    auto found = nearest.find(rgb);
    if (found == nearest.end()) found = nearest.emplace(rgb, nearestOpaque(p, palette)).first;
    m.indices.push_back(found->second);
    if (!sameColour(p, palette[found->second])) ++m.changed;
  }
  return m;
}

}  // namespace qm::bmp
