// The clock file and the day and night cycle it drives.
#include "support/fuzz_target.h"

namespace {

std::vector<std::vector<uint8_t>> seeds() {
  return {qm::fuzz::bytes(" 2 \r\n 3 \r\n 1 \r\n 0 \r\n-1 \r\n"), qm::fuzz::bytes("1,1,0"),
          qm::fuzz::bytes("1\r\n0\r\n"), qm::fuzz::bytes("1\r\n-5\r\n"), qm::fuzz::bytes("60 101")};
}

}  // namespace

QM_FUZZ_TARGET("clock_file", seeds())
