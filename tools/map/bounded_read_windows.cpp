/*
 * Reads a file whole on Windows, up to a byte limit. readNamedFile opens the path as given;
 * readFileInside builds the path up part by part, looks at each folder before going deeper, and
 * opens the file only at the end. Failures below the map's folder get their wording from
 * partFailure.
 */
#include "bounded_read.h"

#include <cerrno>

#include "bounded_read_parts.h"
#include "core/printable_text.h"
#include "files/atomic_writer.h"
#include "files/system_calls.h"

namespace qm::tools {

namespace {

// Why `part` at `path` could not be taken.
std::string partFailure(const std::filesystem::path& path, const std::string& part, int err) {
  // Looks at the entry itself and not at what it points to, so a link is named as the cause
  // whatever err says.
  sys::Entry entry;
  if (sys::entryAt(path, false, entry) == 0 && S_ISLNK(entry.mode))
    return "leads through the link \"" + printableName(part) + "\"";
  if (err == ENOENT) return "is not there (\"" + printableName(part) + "\" not found)";
  return "cannot be opened (\"" + printableName(part) + "\": " + sys::errorText(err) + ")";
}

}  // namespace

std::string readNamedFile(const std::filesystem::path& path, size_t limit) {
  Descriptor fd(sys::openForReading(path, true));
  if (fd.get() < 0) refuse(sys::errorText(errno));
  return readUpTo(fd.get(), limit);
}

// Windows has no openat: each folder on the way is looked at in turn, a
// link (a reparse point) among them refused.
std::string readFileInside(const std::filesystem::path& folder, const std::string& relative, size_t limit) {
  const std::vector<std::string> parts = pathParts(relative);
  std::filesystem::path at = folder.empty() ? std::filesystem::path(".") : folder;
  sys::Entry entry;
  // The map's own folder may be reached through a link, unlike the parts below it. An entry that
  // is found but is no folder brings no error code, so ENOTDIR supplies the reason.
  if (const int err = sys::entryAt(at, true, entry); err != 0 || !S_ISDIR(entry.mode))
    refuse("cannot be opened (the map's folder: " + sys::errorText(err != 0 ? err : ENOTDIR) + ")");
  for (size_t i = 0; i + 1 < parts.size(); ++i) {
    at /= sys::pathOf(parts[i]);
    const int err = sys::entryAt(at, false, entry);
    if (err != 0 || !S_ISDIR(entry.mode)) refuse(partFailure(at, parts[i], err != 0 ? err : ENOTDIR));
  }
  at /= sys::pathOf(parts.back());
  Descriptor file(sys::openForReading(at, false));
  if (file.get() < 0) refuse(partFailure(at, parts.back(), errno));
  // Asks the open descriptor, not the path, so the type checked belongs to the very file that is
  // read.
  if (sys::entryOf(file.get(), entry) == 0 && !S_ISREG(entry.mode))
    refuse(S_ISDIR(entry.mode) ? "is a folder" : notRegular(entry.mode));
  return readUpTo(file.get(), limit);
}

}  // namespace qm::tools
