/*
 * Carries out the file and process calls of the files layer on POSIX, mostly as one system call
 * each. Failures come back in two ways: the entry functions return the errno value itself, while
 * the opening ones return -1 and leave it in errno. openWithoutLinks also remembers between calls
 * that openat2 cannot be used.
 */
#include "files/system_calls.h"

#include <fcntl.h>
#include <fnmatch.h>
#if __has_include(<linux/openat2.h>)
#include <linux/openat2.h>
#endif
#include <signal.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <limits>

#include "files/atomic_writer.h"

namespace qm::sys {

namespace {

Entry entryFrom(const struct stat& st) {
  return {st.st_mode, st.st_uid, st.st_gid, static_cast<uint64_t>(st.st_size), static_cast<uint64_t>(st.st_nlink)};
}

}  // namespace

int entryAt(const std::filesystem::path& path, bool followLinks, Entry& entry) {
  struct stat st {};
  if ((followLinks ? ::stat(path.c_str(), &st) : ::lstat(path.c_str(), &st)) != 0) return errno;
  entry = entryFrom(st);
  return 0;
}

int entryOf(int fd, Entry& entry) {
  struct stat st {};
  if (::fstat(fd, &st) != 0) return errno;
  entry = entryFrom(st);
  return 0;
}

int writeAccess(const std::filesystem::path& path) { return ::access(path.c_str(), W_OK) == 0 ? 0 : errno; }

int removeEntry(const std::filesystem::path& path) { return ::unlink(path.c_str()) == 0 ? 0 : errno; }

std::string callName(const std::filesystem::path& path) { return path.native(); }

std::filesystem::path pathOf(std::string_view text) { return std::filesystem::path(text); }

std::string errorText(int err) { return std::strerror(err); }

int64_t processId() { return ::getpid(); }

bool processRuns(int64_t pid) {
  // A larger id would be cut by the cast below and could name another process: with a 32-bit
  // pid_t, 4294967297 would become 1.
  if (pid > std::numeric_limits<pid_t>::max()) return false;
  // Signal 0 sends nothing and only checks the target. EPERM means that the process exists but
  // belongs to someone else, so only ESRCH counts as not running.
  return pid == ::getpid() || ::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH;
}

int newFileFlags() { return O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC; }

// The mask drops the file type bits that st_mode carries: 0100644 becomes 0644. A refused change
// of owner is ignored, as an ordinary user may not give files away.
void keepMode(int fd, const Entry& old) {
  ::fchmod(fd, old.mode & 07777);
  if (old.owner != ::geteuid() || old.group != ::getegid()) (void)::fchown(fd, old.owner, old.group);
}

void appendOnly(int fd) { ::fcntl(fd, F_SETFL, O_APPEND); }

int closeFile(int fd) { return ::close(fd); }

int64_t readSome(int fd, void* data, size_t size) { return ::read(fd, data, size); }

int openWithoutLinks(const std::filesystem::path& path) {
#if defined(SYS_openat2) && defined(RESOLVE_NO_SYMLINKS)
  static std::atomic<bool> unsupported{false};
  if (unsupported.load(std::memory_order_relaxed)) return -1;
  open_how how{};
  how.flags = O_RDONLY | O_CLOEXEC | O_NONBLOCK;
  how.resolve = RESOLVE_NO_SYMLINKS;
  const long fd = ::syscall(SYS_openat2, AT_FDCWD, path.c_str(), &how, sizeof how);
  if (fd >= 0) return static_cast<int>(fd);
  // These errors mean that the call itself is missing, does not know the structure's size or is
  // forbidden, so it is not tried again. Others, such as ELOOP for a link, concern this path
  // alone. Relaxed order is enough because the flag guards no other data.
  if (errno == ENOSYS || errno == E2BIG || errno == EPERM) unsupported.store(true, std::memory_order_relaxed);
#else
  (void)path;
#endif
  return -1;
}

int openForReading(const std::filesystem::path& path, bool followLinks) {
  return ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | (followLinks ? 0 : O_NOFOLLOW));
}

bool matchesPattern(const std::string& pattern, const std::string& name) {
  // Without FNM_PERIOD, a leading dot needs no explicit match either: "*" matches ".name".
  return ::fnmatch(pattern.c_str(), name.c_str(), FNM_CASEFOLD) == 0;
}

bool runnable(const std::filesystem::path& path) { return ::access(path.c_str(), X_OK) == 0; }

char pathListSeparator() { return ':'; }

std::filesystem::path asNamedInFolder(const std::filesystem::path& entry) { return entry; }

const char* refusedName(std::string_view) { return nullptr; }

// The lambdas are matched to the members of WriteCalls by position. rename replaces an existing
// target, while linkat fails with EEXIST; its flags of 0 link a symbolic link itself, not what it
// names.
WriteCalls realWriteCalls() {
  return {[](const char* path, int flags, mode_t mode) { return ::open(path, flags, mode); },
          [](int fd, const void* data, size_t size) { return ::write(fd, data, size); },
          [](int fd) { return ::fsync(fd); },
          [](const char* from, const char* to) { return ::rename(from, to); },
          [](const char* existing, const char* name) { return ::linkat(AT_FDCWD, existing, AT_FDCWD, name, 0); }};
}

}  // namespace qm::sys
