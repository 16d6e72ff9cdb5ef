// Image-save files (.bsp) read as a full-screen sheet and as a portrait.
#include "support/fuzz_target.h"
#include "support/minimal_game.h"

namespace {

std::vector<std::vector<uint8_t>> seeds() {
  using qm::test::makeImageSave;
  std::vector<uint8_t> portrait = {0x00, 0x03, 64, 0};
  portrait.resize(6148, 7);
  return {qm::test::makeScreenSave(std::vector<uint8_t>(64000, 5)), makeImageSave(portrait),
          makeImageSave({8, 0, 1, 0, 42}), makeImageSave({})};
}

}  // namespace

QM_FUZZ_TARGET(qm::test::readerFeed("image_save"), seeds())
