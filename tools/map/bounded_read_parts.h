#pragma once
// What both systems' halves of bounded_read.cpp share
// (bounded_read_posix.cpp, bounded_read_windows.cpp).
#include <cstddef>
#include <string>
#include <vector>

namespace qm::tools {

[[noreturn]] void refuse(const std::string& why);

// A descriptor closed when it goes.
class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor();
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int get() const { return fd_; }

 private:
  int fd_;
};

// At most `limit` bytes; one more read tells a longer file (or stream) apart.
std::string readUpTo(int fd, size_t limit);

// The parts of a relative Tiled path with "." and "a/.." taken out.
std::vector<std::string> pathParts(const std::string& relative);

}  // namespace qm::tools
