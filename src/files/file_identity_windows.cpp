#include "files/file_identity.h"

#include <windows.h>

namespace qm {

namespace {

// 100 ns steps since 1601 into nanoseconds since 1970.
int64_t nanoseconds(const FILETIME& time) {
  const int64_t steps = static_cast<int64_t>((static_cast<uint64_t>(time.dwHighDateTime) << 32) | time.dwLowDateTime);
  return (steps - 116444736000000000LL) * 100;
}

}  // namespace

// One call that opens no handle (under wine it never reaches the server,
// where opening a file and asking for its index costs a thousand times
// more): a file renamed over the old one has a creation time of its own,
// which stands where Linux has the inode.
std::optional<FileIdentity> fileIdentity(const std::filesystem::path& path) {
  WIN32_FILE_ATTRIBUTE_DATA data{};
  if (!::GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data)) return std::nullopt;
  if (data.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DEVICE))
    return std::nullopt;
  const int64_t created = nanoseconds(data.ftCreationTime);
  return FileIdentity{0, static_cast<uint64_t>(created),
                      static_cast<int64_t>((static_cast<uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow),
                      nanoseconds(data.ftLastWriteTime), created};
}

}  // namespace qm
