// Image-save files: a 7-byte header announcing the length of what follows.
#include "support/fuzz_target.h"
#include "support/minimal_game.h"

namespace {

std::vector<std::vector<uint8_t>> seeds() {
  std::vector<uint8_t> portrait = {0x00, 0x03, 64, 0};
  portrait.resize(6148, 7);
  return {qm::test::makeImageSave(portrait), qm::test::makeImageSave({1, 2, 3}),
          qm::fuzz::bytes("\xFD\x00\xA0\x00\x00\xFF\xF9")};
}

}  // namespace

QM_FUZZ_TARGET("image_save", seeds())
