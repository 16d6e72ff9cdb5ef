// The field reader that cuts script files into lines.
#include <string>

#include "support/fuzz_target.h"

namespace {

std::vector<std::vector<uint8_t>> seeds() {
  using qm::fuzz::bytes;
  return {bytes("lokal (1)=1\r\nend\r\n"), bytes("\"quoted, with a comma\"\r\nnext\n"), bytes("a,b,,c\rd\n\n"),
          bytes(std::string("x\0\0\0", 4)), bytes("\"open quote\r\n"), bytes("\t  spaced  \r\n\x1a")};
}

}  // namespace

QM_FUZZ_TARGET(qm::test::readerFeed("script_fields"), seeds())
