// Output paths: the check before a run against what the writer then does,
// in a folder holding every kind of entry.
#include <string_view>

#include "support/fuzz_target.h"

namespace {

// The first byte chooses how special files are taken (1: as a user-named path).
std::vector<uint8_t> seed(uint8_t userNamed, std::string_view path) {
  std::vector<uint8_t> out{userNamed};
  out.insert(out.end(), path.begin(), path.end());
  return out;
}

std::vector<std::vector<uint8_t>> seeds() {
  std::vector<std::vector<uint8_t>> out;
  for (const char* path : {"plain", "inlink", "dangling", "folder", "folder/inner", "protected", "null", "new/x",
                           "plain/below", "fresh"})
    for (uint8_t userNamed : {uint8_t{0}, uint8_t{1}}) out.push_back(seed(userNamed, path));
  return out;
}

}  // namespace

QM_FUZZ_TARGET(qm::test::readerFeed("output_paths"), seeds())
