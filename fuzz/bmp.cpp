// 8-bit BMP pictures drawn into the frame buffer, anywhere on and off it.
#include "support/fuzz_target.h"
#include "support/minimal_game.h"

namespace {

std::vector<std::vector<uint8_t>> seeds() {
  using qm::test::makeBmp8;
  std::vector<uint8_t> small(7 * 5);
  for (size_t i = 0; i < small.size(); ++i) small[i] = static_cast<uint8_t>(i * 7);
  std::vector<uint8_t> clipped = makeBmp8(7, 5, small);
  clipped[6] = 0x3C;  // drawn at x 316, y -3: cut at two edges
  clipped[8] = 0xFD;
  clipped[9] = 0xFF;
  // Wider and taller than the screen: the rows and columns off it are dropped.
  std::vector<uint8_t> large(344 * 210);
  for (size_t i = 0; i < large.size(); ++i) large[i] = static_cast<uint8_t>(i % 251);
  return {makeBmp8(7, 5, small), clipped, makeBmp8(320, 200, std::vector<uint8_t>(64000, 9)),
          makeBmp8(1, 1, {0}, {0xFFFFFF}), makeBmp8(344, 210, large)};
}

}  // namespace

QM_FUZZ_TARGET(qm::test::readerFeed("bmp"), seeds())
