// BMP pictures: both header variants, any bit depth, any size claim.
#include "support/fuzz_target.h"
#include "support/minimal_game.h"

namespace {

std::vector<std::vector<uint8_t>> seeds() {
  std::vector<uint8_t> small = qm::test::makeBmp8(8, 4, std::vector<uint8_t>(32, 5));
  std::vector<uint8_t> deep = small;
  deep[28] = 24;
  std::vector<uint8_t> coreHeader(small.begin(), small.begin() + 14);
  for (uint8_t b : {12, 0, 0, 0, 8, 0, 2, 0, 1, 0, 8, 0}) coreHeader.push_back(b);
  coreHeader.resize(794 + 16, 3);
  return {small, deep, coreHeader, qm::test::makeBmp8(4, 400, std::vector<uint8_t>(1600, 9))};
}

}  // namespace

QM_FUZZ_TARGET("bmp", seeds())
