// Palette files: 256 numbers, one colour each.
#include <string>

#include "support/fuzz_target.h"

namespace {

std::vector<std::vector<uint8_t>> seeds() {
  std::string plain, mixed;
  for (int k = 0; k < 256; ++k) {
    // Each of the three low bytes stays within 0 to 63: k = 100 gives 36 + 256 * 25 + 65536 * 6 =
    // 399652.
    plain += " " + std::to_string(k % 64 + 256 * (k / 4 % 64) + 65536 * (k / 16 % 64)) + " \r\n";
    // Mixes signs and separators: k = 1 gives "-1021,".
    mixed += (k % 3 ? "-" : " ") + std::to_string(k * 1021) + (k % 5 ? "," : "\n");
  }
  return {qm::fuzz::bytes(plain), qm::fuzz::bytes(mixed), qm::fuzz::bytes(" 63 \r\n 16128 \r\n")};
}

}  // namespace

QM_FUZZ_TARGET(qm::test::readerFeed("palette"), seeds())
