// The font's character list, then text drawn with every character.
#include <string>

#include "support/fuzz_target.h"

namespace {

std::vector<std::vector<uint8_t>> seeds() {
  std::string lines, commas;
  for (char c = '!'; c <= 'k'; ++c) {
    lines += std::string(1, c) + "\r\n";
    commas += std::string(1, c) + ",";
  }
  return {qm::fuzz::bytes(lines), qm::fuzz::bytes(commas), qm::fuzz::bytes("\"a,b\"\r\nab\r\n\r\n,\r\n")};
}

}  // namespace

QM_FUZZ_TARGET(qm::test::readerFeed("font_list"), seeds())
