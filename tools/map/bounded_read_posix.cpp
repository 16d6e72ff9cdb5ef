/*
 * Reads a file whole on POSIX systems, up to a byte limit. readNamedFile opens the path as given,
 * links included, while readFileInside walks down from the map's folder one openat at a time and
 * accepts no link below it. Both hand the open descriptor to readUpTo, and a Descriptor closes it
 * on the way out.
 */
#include "bounded_read.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>

#include "bounded_read_parts.h"
#include "core/printable_text.h"
#include "files/atomic_writer.h"

namespace qm::tools {

namespace {

// Why `part` inside the folder `dir` could not be opened.
std::string openFailure(int dir, const std::string& part, int err) {
  // err is a copy of errno taken before this call, since fstatat may overwrite errno. The link
  // test comes first because O_NOFOLLOW reports a link only as a general open error.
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
    // Opened relative to the folder already held, so a parent renamed meanwhile does not change
    // where the search goes on. The old descriptor closes once the next one is open.
    auto next = std::make_unique<Descriptor>(
        ::openat(dir->get(), parts[i].c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (next->get() < 0) refuse(openFailure(dir->get(), parts[i], errno));
    dir = std::move(next);
  }
  // O_NONBLOCK keeps the open from waiting on a FIFO without a writer; the type check below then
  // refuses it.
  Descriptor file(::openat(dir->get(), parts.back().c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
  if (file.get() < 0) refuse(openFailure(dir->get(), parts.back(), errno));
  struct stat info {};
  if (::fstat(file.get(), &info) == 0 && !S_ISREG(info.st_mode))
    refuse(S_ISDIR(info.st_mode) ? "is a folder" : notRegular(info.st_mode));
  return readUpTo(file.get(), limit);
}

}  // namespace qm::tools
