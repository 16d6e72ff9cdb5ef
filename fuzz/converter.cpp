// The developer conversion of a tile sheet picture into the game's files.
#include "support/fuzz_target.h"
#include "support/minimal_game.h"

namespace {

std::vector<std::vector<uint8_t>> seeds() {
  std::vector<uint8_t> sheet(320 * 400);
  for (size_t i = 0; i < sheet.size(); ++i) sheet[i] = static_cast<uint8_t>(i / 320 + i % 17);
  return {qm::test::makeBmp8(320, 400, sheet), qm::test::makeBmp8(16, 16, std::vector<uint8_t>(256, 3))};
}

}  // namespace

QM_FUZZ_TARGET(qm::test::readerFeed("converter"), seeds())
