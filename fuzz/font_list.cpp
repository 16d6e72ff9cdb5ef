// The font character list: fields, quotes, blanks and line ends.
#include "support/fuzz_target.h"

namespace {

std::vector<std::vector<uint8_t>> seeds() {
  return {qm::fuzz::bytes("A\r\nB\r\n\",\"\r\n\" \"\r\n\r\nZ"), qm::fuzz::bytes("a,b , c\n\"unclosed\r\nx"),
          qm::fuzz::bytes("\"q\"tail,\r\n")};
}

}  // namespace

QM_FUZZ_TARGET("font_list", seeds())
