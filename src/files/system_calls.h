#pragma once
// The system's file and process calls the files layer is built on, one source
// per system (system_calls_posix.cpp, system_calls_windows.cpp). Names are
// paths (UTF-8 text where a call takes text); a failure is an errno value.
#include <sys/stat.h>
#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

// Windows has neither type: a reparse point (a link, a junction) is given a link's.
#ifndef S_IFLNK
#define S_IFLNK 0xA000
#define S_ISLNK(m) (((m) & S_IFMT) == S_IFLNK)
#endif
#ifndef S_ISSOCK
#define S_ISSOCK(m) false
#endif

namespace qm {

struct WriteCalls;

namespace sys {

// What stat tells of an entry.
struct Entry {
  mode_t mode = 0;
  uint32_t owner = 0;
  uint32_t group = 0;
  uint64_t size = 0;
  uint64_t links = 1;  // the names of the file
};

// The entry at `path`, a link at its last part followed or not; 0 or errno.
int entryAt(const std::filesystem::path& path, bool followLinks, Entry& entry);
// The entry an open descriptor names; 0 or errno.
int entryOf(int fd, Entry& entry);
// Whether this user may write the entry (0), else errno.
int writeAccess(const std::filesystem::path& path);
// Removes a file or link (never what a link names); 0 or errno.
int removeEntry(const std::filesystem::path& path);
// The text of a path as the write calls take it (UTF-8 on Windows), and the
// path of such a text.
std::string callName(const std::filesystem::path& path);
std::filesystem::path pathOf(std::string_view text);
std::string errorText(int err);

int64_t processId();
// Whether a process of that id runs (ours included).
bool processRuns(int64_t pid);

// The flags of a new temporary file: created here, never through a link.
int newFileFlags();
// The new file gets the old one's permissions and, where allowed, its owner.
void keepMode(int fd, const Entry& old);
// Later writes go to the end of the file, whatever the offset.
void appendOnly(int fd);
int closeFile(int fd);
// Reads up to `size` bytes; what read(2) returns.
int64_t readSome(int fd, void* data, size_t size);

// Opens for reading only when no part of the path is a link, in one call;
// -1 where that fails or the system cannot tell.
int openWithoutLinks(const std::filesystem::path& path);
// Opens for reading, without blocking on a FIFO; a link at the last part is
// followed or refused. -1 with errno.
int openForReading(const std::filesystem::path& path, bool followLinks);

// Whether `name` matches the shell pattern (*, ?, [...]) ignoring letter
// case; "*" matches "/" too.
bool matchesPattern(const std::string& pattern, const std::string& name);
// Whether `path` is a program this user may run (NAME.exe on Windows).
bool runnable(const std::filesystem::path& path);
// What separates the folders in PATH.
char pathListSeparator();

// An existing entry under the name its folder holds (another letter case
// where the system matches names ignoring it).
std::filesystem::path asNamedInFolder(const std::filesystem::path& entry);

// Why a game folder may not hold a file of that name on this system (a
// device name, a name the system would change), or nothing.
const char* refusedName(std::string_view part);

// The real calls behind the atomic writer.
WriteCalls realWriteCalls();

}  // namespace sys
}  // namespace qm
