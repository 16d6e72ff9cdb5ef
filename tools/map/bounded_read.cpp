/*
 * Holds the checks behind bounded reading: one function reads an open descriptor up to a limit,
 * another reduces a relative path to plain part names, and both throw through `refuse` with the
 * reason.
 */
#include "bounded_read.h"

#include <algorithm>
#include <cerrno>
#include <stdexcept>

#include "bounded_read_parts.h"
#include "files/atomic_writer.h"
#include "files/system_calls.h"

namespace qm::tools {

void refuse(const std::string& why) { throw std::runtime_error(why); }

Descriptor::~Descriptor() {
  if (fd_ >= 0) sys::closeFile(fd_);
}

std::string readUpTo(int fd, size_t limit) {
  sys::Entry info;
  if (const int err = sys::entryOf(fd, info); err != 0) refuse(sys::errorText(err));
  if (S_ISDIR(info.mode)) refuse("is a folder");
  if (!S_ISREG(info.mode) && !S_ISFIFO(info.mode)) refuse(notRegular(info.mode));
  const std::string tooLong = "holds more than the " + std::to_string(limit) + " bytes a map file may have";
  if (S_ISREG(info.mode) && info.size > limit) refuse(tooLong);
  std::string bytes;
  std::vector<char> buffer(1 << 16);
  for (;;) {
    const int64_t got = sys::readSome(fd, buffer.data(), buffer.size());
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) refuse(sys::errorText(errno));
    if (got == 0) return bytes;
    // Checked again while reading, since a pipe has no size to test beforehand and a file can
    // grow; exactly `limit` bytes still pass.
    if (bytes.size() + static_cast<size_t>(got) > limit) refuse(tooLong);
    bytes.append(buffer.data(), static_cast<size_t>(got));
  }
}

// Works on the text alone, without looking at the disk; empty parts and "." drop out, so
// "sets//./a" gives "sets" and "a".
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
      // "a/../b" gives just "b", while "a/../../b" finds no part left to drop and is refused.
      if (parts.empty()) refuse("leads out of the map's folder");
      parts.pop_back();
      continue;
    }
    parts.push_back(part);
  }
  if (parts.empty()) refuse("names the map's folder, not a file");
  return parts;
}

}  // namespace qm::tools
