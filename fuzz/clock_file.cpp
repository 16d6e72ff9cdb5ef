// The clock file, then the day and night clock at the turn of every hour.
#include <string>

#include "support/fuzz_target.h"

namespace {

std::vector<std::vector<uint8_t>> seeds() {
  std::string day = " 60 \r\n 24 \r\n";
  for (int h = 0; h < 24; ++h) day += h >= 6 && h < 20 ? " 59 \r\n" : "-1 \r\n";
  return {qm::fuzz::bytes(day), qm::fuzz::bytes(" 1 \r\n 100 \r\n"), qm::fuzz::bytes(" 0 \r\n 0 \r\n"),
          qm::fuzz::bytes("-5 \r\n 2 \r\n 3 \r\n-32768 \r\n")};
}

}  // namespace

QM_FUZZ_TARGET(qm::test::readerFeed("clock_file"), seeds())
