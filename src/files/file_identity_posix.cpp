/*
 * Turns one stat result into an identity, both times flattened to nanoseconds.
 */
#include "files/file_identity.h"

#include <fcntl.h>
#include <sys/stat.h>

namespace qm {

namespace {

int64_t nanoseconds(const struct timespec& t) { return static_cast<int64_t>(t.tv_sec) * 1000000000 + t.tv_nsec; }

}  // namespace

std::optional<FileIdentity> fileIdentity(const std::filesystem::path& path) {
  struct stat st {};
  // Without AT_SYMLINK_NOFOLLOW, a link to a regular file would pass as that file.
  if (::fstatat(AT_FDCWD, path.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
  return FileIdentity{st.st_dev, st.st_ino, st.st_size, nanoseconds(st.st_mtim), nanoseconds(st.st_ctim)};
}

}  // namespace qm
