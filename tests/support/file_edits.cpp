#include "support/file_edits.h"

#include <gtest/gtest.h>

#include <fstream>

#include "files/file_identity.h"

namespace qm::test {

void rewriteInPlace(const std::filesystem::path& path, std::string_view bytes) {
  const std::optional<FileIdentity> before = fileIdentity(path);
  // The file clock ticks at least every few milliseconds: this ends long before the bound.
  for (int attempt = 0; attempt < 1000000; ++attempt) {
    std::ofstream(path, std::ios::binary | std::ios::trunc).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (fileIdentity(path) != before) return;
  }
  ADD_FAILURE() << "the identity of " << path << " never changed";
}

std::function<int64_t()> anHourLater() {
  return [] { return realTimeNs() + int64_t{3600} * 1000000000; };
}

}  // namespace qm::test
