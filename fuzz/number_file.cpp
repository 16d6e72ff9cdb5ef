// The number reader shared by the map, palette and clock files.
#include "support/fuzz_target.h"

namespace {

std::vector<std::vector<uint8_t>> seeds() {
  return {qm::fuzz::bytes(" 60 \r\n 24 \r\n-1 \r\n 59 \r\n"), qm::fuzz::bytes("1,2,,3\t-4\n+5 999999999999\r\n"),
          qm::fuzz::bytes("-\r\n"), qm::fuzz::bytes("12x\n")};
}

}  // namespace

QM_FUZZ_TARGET(qm::test::readerFeed("number_file"), seeds())
