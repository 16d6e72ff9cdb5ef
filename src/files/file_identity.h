#pragma once
// What tells one state of a file from another without reading it: device,
// inode (on Windows the creation time), size, and the modification and change
// times in nanoseconds, taken with one system call (file_identity_posix.cpp,
// file_identity_windows.cpp).
#include <cstdint>
#include <filesystem>
#include <optional>

namespace qm {

struct FileIdentity {
  uint64_t device = 0;
  uint64_t inode = 0;
  int64_t size = 0;
  int64_t modifiedNs = 0;
  int64_t changedNs = 0;
  bool operator==(const FileIdentity&) const = default;
};

// The identity of the entry at `path` itself (a link at its last part is not
// followed); nothing unless it is a regular file, or on any error.
std::optional<FileIdentity> fileIdentity(const std::filesystem::path& path);

// Whether an identity taken at `takenNs` (real time) can vouch for the file
// later. A write lands on the file's clock, which ticks coarsely: one that
// follows in the same tick as the file's last change leaves the identity as
// it was. So only a file whose last change lies well before the moment its
// identity was taken is trusted: 50 ms (the coarsest kernel tick is 10 ms)
// where the times have sub-second parts, 2.1 s where both are whole seconds
// (file systems that keep seconds, or two of them).
bool settledBefore(const FileIdentity& id, int64_t takenNs);

// The real time now, in nanoseconds since the epoch.
int64_t realTimeNs();

}  // namespace qm
