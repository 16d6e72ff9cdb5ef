/*
 * Simulates failing disks in two ways. The functions returning WriteCalls replace single calls
 * with lambdas that set errno and return -1 as the system would, and ScopedWriteCalls puts such a
 * set in place and restores the former one. SmallDisk instead mounts a real tmpfs, after
 * privateMounts has given the process its own mount namespace.
 */
#include "support/disk_faults.h"

#include <sched.h>
#include <sys/mount.h>

#include <cerrno>
#include <cstring>
#include <memory>

namespace qm::test {

// The current set is saved before it is replaced, so nested objects undo each other in reverse
// order.
ScopedWriteCalls::ScopedWriteCalls(WriteCalls calls) : saved_(writeCalls()) { writeCalls() = std::move(calls); }
ScopedWriteCalls::~ScopedWriteCalls() { writeCalls() = saved_; }

WriteCalls diskFullAfter(size_t bytes) {
  WriteCalls calls = realWriteCalls();
  // Held by shared_ptr so that copies of the lambda count down one common budget.
  auto left = std::make_shared<size_t>(bytes);
  calls.write = [left, real = calls.write](int fd, const void* data, size_t size) -> ssize_t {
    if (*left == 0) {
      errno = ENOSPC;
      return -1;
    }
    // With 10 bytes allowed, two writes of 6 put 6 and then 4, a short write; the next call fails
    // with ENOSPC.
    ssize_t put = real(fd, data, std::min(size, *left));
    if (put > 0) *left -= static_cast<size_t>(put);
    return put;
  };
  return calls;
}

WriteCalls openFailing(int error) {
  WriteCalls calls = realWriteCalls();
  calls.open = [error](const char*, int, mode_t) {
    errno = error;
    return -1;
  };
  return calls;
}

WriteCalls fsyncFailing(int error) {
  WriteCalls calls = realWriteCalls();
  calls.fsync = [error](int) {
    errno = error;
    return -1;
  };
  return calls;
}

WriteCalls renameFailing(int error) {
  WriteCalls calls = realWriteCalls();
  calls.rename = [error](const char*, const char*) {
    errno = error;
    return -1;
  };
  return calls;
}

WriteCalls renameFailingAt(size_t k, int error) {
  WriteCalls calls = realWriteCalls();
  auto count = std::make_shared<size_t>(0);
  calls.rename = [k, error, count, real = calls.rename](const char* from, const char* to) {
    // With k = 2 the first rename is real, the second fails and the third is real again; k = 0
    // lets them through.
    if (++*count != k) return real(from, to);
    errno = error;
    return -1;
  };
  return calls;
}

WriteCalls withoutLinks(WriteCalls calls) {
  // Changes only link in the set it was given, so it can be laid over another fault.
  calls.link = [](const char*, const char*) {
    errno = EPERM;
    return -1;
  };
  return calls;
}

namespace {
// One private mount namespace per process, so no mount outlives the test.
bool privateMounts(std::string& why) {
  static int state = 0;  // 0 untried, 1 ready, -1 refused
  static std::string refusal;
  // Tried once per process; later calls get the remembered result and refusal text.
  if (state == 0) {
    // A new namespace can still pass mounts on to the old one, so the private remount must follow
    // before anything is mounted.
    if (::unshare(CLONE_NEWNS) != 0) {
      refusal = std::string("unshare: ") + std::strerror(errno);
      state = -1;
    } else if (::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
      refusal = std::string("private mounts: ") + std::strerror(errno);
      state = -1;
    } else {
      state = 1;
    }
  }
  why = refusal;
  return state == 1;
}
}  // namespace

SmallDisk::SmallDisk(const std::filesystem::path& at, size_t bytes) : at_(at) {
  if (!privateMounts(why_)) return;
  const std::string options = "size=" + std::to_string(bytes);
  if (::mount("tmpfs", at_.c_str(), "tmpfs", 0, options.c_str()) != 0) {
    why_ = std::string("mount: ") + std::strerror(errno);
    return;
  }
  mounted_ = true;
}

SmallDisk::~SmallDisk() {
  // Detaching takes the mount away even while files on it are still open.
  if (mounted_) ::umount2(at_.c_str(), MNT_DETACH);
}

bool SmallDisk::makeReadOnly() {
  return mounted_ && ::mount(nullptr, at_.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) == 0;
}

}  // namespace qm::test
