#include "files/file_identity.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <ctime>

namespace qm {

namespace {

constexpr int64_t kNsPerSecond = 1000000000;

int64_t nanoseconds(const struct timespec& t) { return static_cast<int64_t>(t.tv_sec) * kNsPerSecond + t.tv_nsec; }

}  // namespace

std::optional<FileIdentity> fileIdentity(const std::filesystem::path& path) {
  struct stat st {};
  if (::fstatat(AT_FDCWD, path.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
  return FileIdentity{st.st_dev, st.st_ino, st.st_size, nanoseconds(st.st_mtim), nanoseconds(st.st_ctim)};
}

bool settledBefore(const FileIdentity& id, int64_t takenNs) {
  const bool wholeSeconds = id.modifiedNs % kNsPerSecond == 0 && id.changedNs % kNsPerSecond == 0;
  const int64_t margin = wholeSeconds ? 2100000000 : 50000000;
  // A time in the future (a clock set back, a forged date) is never settled.
  return std::max(id.modifiedNs, id.changedNs) <= takenNs - margin;
}

int64_t realTimeNs() {
  struct timespec now {};
  ::clock_gettime(CLOCK_REALTIME, &now);
  return nanoseconds(now);
}

}  // namespace qm
