#pragma once
// Disks that fail: swapped write calls (work everywhere, root included) and
// a real small file system mounted in a private mount namespace where the
// machine allows it.
#include <cstddef>
#include <filesystem>
#include <string>

#include "files/atomic_writer.h"

namespace qm::test {

// Installs `calls` for the lifetime of the object.
class ScopedWriteCalls {
 public:
  explicit ScopedWriteCalls(WriteCalls calls);
  ~ScopedWriteCalls();
  ScopedWriteCalls(const ScopedWriteCalls&) = delete;
  ScopedWriteCalls& operator=(const ScopedWriteCalls&) = delete;

 private:
  WriteCalls saved_;
};

// Writes succeed until `bytes` bytes in all went out, then fail with ENOSPC
// (a short write first when a call crosses the limit, as a real disk does).
WriteCalls diskFullAfter(size_t bytes);
// Opening for writing fails with `error` (EROFS, EACCES ...).
WriteCalls openFailing(int error);
WriteCalls fsyncFailing(int error);
WriteCalls renameFailing(int error);
// Only the k-th rename (counted from 1) fails with `error`.
WriteCalls renameFailingAt(size_t k, int error);
// No second names for files (a file system without hard links).
WriteCalls withoutLinks(WriteCalls calls);

// A tmpfs of `bytes` mounted over an existing folder, in a mount namespace
// of this process only. `mounted()` is false (with `why()`) where the
// machine does not allow it.
class SmallDisk {
 public:
  SmallDisk(const std::filesystem::path& at, size_t bytes);
  ~SmallDisk();
  SmallDisk(const SmallDisk&) = delete;
  SmallDisk& operator=(const SmallDisk&) = delete;

  bool mounted() const { return mounted_; }
  const std::string& why() const { return why_; }
  // Remounts read-only; false where refused.
  bool makeReadOnly();

 private:
  std::filesystem::path at_;
  bool mounted_ = false;
  std::string why_;
};

}  // namespace qm::test
