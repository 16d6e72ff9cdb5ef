// Output paths: the check before a run against what the writer then does,
// in a folder holding every kind of entry.
#include "support/fuzz_target.h"

namespace {

std::vector<std::vector<uint8_t>> seeds() {
  using qm::fuzz::bytes;
  return {bytes("\x01plain"), bytes("\x00plain"),    bytes("\x01inlink"), bytes("\x00inlink"), bytes("\x01dangling"),
          bytes("\x00folder"), bytes("\x01folder/inner"), bytes("\x01protected"), bytes("\x01null"),
          bytes("\x00new/x"), bytes("\x01plain/below")};
}

}  // namespace

QM_FUZZ_TARGET(qm::test::readerFeed("output_paths"), seeds())
