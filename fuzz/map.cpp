// The map file: 40,000 cell numbers or fewer before the terminator.
#include <string>

#include "support/fuzz_target.h"

namespace {

std::vector<std::vector<uint8_t>> seeds() {
  using qm::fuzz::bytes;
  std::string full;
  for (int k = 0; k < 40000; ++k) full += " " + std::to_string(k % 7 == 0 ? 255 : k % 256) + " \r\n";
  return {bytes(full), bytes(" 1 \r\n 2 \r\n-999 \r\n"), bytes("-999\r\n"), bytes(" 3 \r\n 256 \r\n")};
}

}  // namespace

QM_FUZZ_TARGET(qm::test::readerFeed("map"), seeds())
