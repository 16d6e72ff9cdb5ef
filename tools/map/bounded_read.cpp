#include "bounded_read.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <vector>

#include "core/printable_text.h"
#include "files/atomic_writer.h"

namespace qm::tools {

namespace {

[[noreturn]] void refuse(const std::string& why) { throw std::runtime_error(why); }

class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int get() const { return fd_; }

 private:
  int fd_;
};

// At most `limit` bytes; one more read tells a longer file (or stream) apart.
std::string readUpTo(int fd, size_t limit) {
  struct stat info {};
  if (::fstat(fd, &info) != 0) refuse(std::strerror(errno));
  if (S_ISDIR(info.st_mode)) refuse("is a folder");
  if (!S_ISREG(info.st_mode) && !S_ISFIFO(info.st_mode)) refuse(notRegular(info.st_mode));
  const std::string tooLong = "holds more than the " + std::to_string(limit) + " bytes a map file may have";
  if (S_ISREG(info.st_mode) && static_cast<uint64_t>(info.st_size) > limit) refuse(tooLong);
  std::string bytes;
  std::vector<char> buffer(1 << 16);
  for (;;) {
    const ssize_t got = ::read(fd, buffer.data(), buffer.size());
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) refuse(std::strerror(errno));
    if (got == 0) return bytes;
    if (bytes.size() + static_cast<size_t>(got) > limit) refuse(tooLong);
    bytes.append(buffer.data(), static_cast<size_t>(got));
  }
}

// The parts of a relative Tiled path with "." and "a/.." taken out.
std::vector<std::string> pathParts(const std::string& relative) {
  if (relative.empty()) refuse("is an empty path");
  if (relative.front() == '/') refuse("is an absolute path, outside the map's folder");
  std::vector<std::string> parts;
  size_t start = 0;
  while (start <= relative.size()) {
    const size_t end = std::min(relative.find('/', start), relative.size());
    const std::string part = relative.substr(start, end - start);
    start = end + 1;
    if (part.empty() || part == ".") continue;
    if (part == "..") {
      if (parts.empty()) refuse("leads out of the map's folder");
      parts.pop_back();
      continue;
    }
    parts.push_back(part);
  }
  if (parts.empty()) refuse("names the map's folder, not a file");
  return parts;
}

// Why `part` inside the folder `dir` could not be opened.
std::string openFailure(int dir, const std::string& part, int err) {
  struct stat info {};
  if (::fstatat(dir, part.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(info.st_mode))
    return "leads through the link \"" + printableName(part) + "\"";
  if (err == ENOENT) return "is not there (\"" + printableName(part) + "\" not found)";
  return "cannot be opened (\"" + printableName(part) + "\": " + std::strerror(err) + ")";
}

}  // namespace

std::string readNamedFile(const std::filesystem::path& path, size_t limit) {
  Descriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (fd.get() < 0) refuse(std::strerror(errno));
  return readUpTo(fd.get(), limit);
}

std::string readFileInside(const std::filesystem::path& folder, const std::string& relative, size_t limit) {
  const std::vector<std::string> parts = pathParts(relative);
  auto dir =
      std::make_unique<Descriptor>(::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (dir->get() < 0) refuse("cannot be opened (the map's folder: " + std::string(std::strerror(errno)) + ")");
  for (size_t i = 0; i + 1 < parts.size(); ++i) {
    auto next = std::make_unique<Descriptor>(
        ::openat(dir->get(), parts[i].c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (next->get() < 0) refuse(openFailure(dir->get(), parts[i], errno));
    dir = std::move(next);
  }
  Descriptor file(::openat(dir->get(), parts.back().c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
  if (file.get() < 0) refuse(openFailure(dir->get(), parts.back(), errno));
  struct stat info {};
  if (::fstat(file.get(), &info) == 0 && !S_ISREG(info.st_mode))
    refuse(S_ISDIR(info.st_mode) ? "is a folder" : notRegular(info.st_mode));
  return readUpTo(file.get(), limit);
}

}  // namespace qm::tools
