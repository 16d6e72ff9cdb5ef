// Keys files for headless runs, delivered through the platform's sync points.
#include "support/fuzz_target.h"

namespace {

std::vector<std::vector<uint8_t>> seeds() {
  using qm::fuzz::bytes;
  return {bytes("seed 42\n# walk right, then talk\n0 down right\n250 up right\n300 down ctrl\n310 up ctrl\n"),
          bytes("14.285 down 57\n14.286 up 57\n1000 down esc\n"), bytes("5 down a\r\n5 up a\r\n"),
          bytes("999999999999 down 1\n")};
}

}  // namespace

QM_FUZZ_TARGET(qm::test::readerFeed("keys_file"), seeds())
