#include "support/file_edits.h"

#include <gtest/gtest.h>

#include <fstream>

#include "platform/file_identity.h"

namespace qm::test {

namespace {

void rewriteUntilTheIdentityChanges(const std::filesystem::path& path, std::string_view bytes, bool keepModifiedTime) {
  const std::optional<FileIdentity> before = fileIdentity(path);
  const std::filesystem::file_time_type modified = std::filesystem::last_write_time(path);
  // The file clock ticks at least every few milliseconds: this ends long before the bound.
  for (int attempt = 0; attempt < 1000000; ++attempt) {
    std::ofstream(path, std::ios::binary | std::ios::trunc).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (keepModifiedTime) std::filesystem::last_write_time(path, modified);
    const std::optional<FileIdentity> now = fileIdentity(path);
    if (now != before) {
      if (keepModifiedTime && before && now) {
        EXPECT_EQ(now->modifiedNs, before->modifiedNs) << path;
      }
      return;
    }
  }
  ADD_FAILURE() << "the identity of " << path << " never changed";
}

}  // namespace

void rewriteInPlace(const std::filesystem::path& path, std::string_view bytes) {
  rewriteUntilTheIdentityChanges(path, bytes, false);
}

void rewriteInPlaceKeepingModifiedTime(const std::filesystem::path& path, std::string_view bytes) {
  rewriteUntilTheIdentityChanges(path, bytes, true);
}

std::function<int64_t()> anHourLater() {
  return [] { return realTimeNs() + int64_t{3600} * 1000000000; };
}

}  // namespace qm::test
