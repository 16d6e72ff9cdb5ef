#include "files/system_calls.h"

#include <windows.h>
#include <fcntl.h>
#include <io.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <thread>

#include "core/lower_case.h"
#include "files/atomic_writer.h"
#include "files/windows_text.h"

namespace qm::sys {

namespace {

namespace fs = std::filesystem;

// How long a rename waits for another program (a viewer, a virus scanner)
// to let go of the target before the write is refused.
constexpr auto kHeldOpenWait = std::chrono::milliseconds(1000);
constexpr auto kHeldOpenRetry = std::chrono::milliseconds(50);

int errnoOf(DWORD error) {
  switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_NAME:
    case ERROR_BAD_NETPATH: return ENOENT;
    case ERROR_ACCESS_DENIED:
    case ERROR_WRITE_PROTECT: return EACCES;
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
    case ERROR_USER_MAPPED_FILE: return EBUSY;
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS: return EEXIST;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL: return ENOSPC;
    case ERROR_NOT_SAME_DEVICE: return EXDEV;
    case ERROR_DIRECTORY: return ENOTDIR;
    case ERROR_FILENAME_EXCED_RANGE: return ENAMETOOLONG;
    case ERROR_NOT_SUPPORTED:
    case ERROR_INVALID_FUNCTION: return EPERM;
    case ERROR_BROKEN_PIPE:
    case ERROR_NO_DATA: return EPIPE;
    default: return EIO;
  }
}

int lastErrno() { return errnoOf(::GetLastError()); }

// Standard input, output and error in binary mode from the start, in every
// program: a dump, a --version line or a file written into a pipe carries its
// bytes as they are, never a CR added before each LF.
const bool binaryStandardStreams = [] {
  for (int fd : {0, 1, 2}) ::_setmode(fd, _O_BINARY);
  return true;
}();

// The attributes of the entry itself, a reparse point (link, junction)
// never followed; INVALID_FILE_ATTRIBUTES on failure.
DWORD attributesOf(const fs::path& path) { return ::GetFileAttributesW(path.c_str()); }

mode_t modeOf(DWORD attributes) {
  mode_t mode = (attributes & FILE_ATTRIBUTE_READONLY) ? 0444 : 0666;
  if (attributes & FILE_ATTRIBUTE_REPARSE_POINT) return static_cast<mode_t>(S_IFLNK | mode);
  if (attributes & FILE_ATTRIBUTE_DIRECTORY) return static_cast<mode_t>(S_IFDIR | mode | 0111);
  return static_cast<mode_t>(S_IFREG | mode);
}

// What a handle is: a file, a folder, a console or device, a pipe.
int entryOfHandle(HANDLE handle, Entry& entry) {
  switch (::GetFileType(handle)) {
    case FILE_TYPE_CHAR: entry = {S_IFCHR | 0666, 0, 0, 0, 1}; return 0;
    case FILE_TYPE_PIPE: entry = {S_IFIFO | 0666, 0, 0, 0, 1}; return 0;
    case FILE_TYPE_DISK: break;
    default: return EBADF;
  }
  FILE_BASIC_INFO basic{};
  FILE_STANDARD_INFO standard{};
  if (!::GetFileInformationByHandleEx(handle, FileBasicInfo, &basic, sizeof basic) ||
      !::GetFileInformationByHandleEx(handle, FileStandardInfo, &standard, sizeof standard))
    return lastErrno();
  entry = {modeOf(basic.FileAttributes), 0, 0, static_cast<uint64_t>(standard.EndOfFile.QuadPart),
           standard.NumberOfLinks};
  return 0;
}

// Device names Windows keeps in every folder, whatever the extension.
bool isDeviceName(std::string_view part) {
  std::string base = lowerCased(part.substr(0, part.find('.')));
  while (!base.empty() && base.back() == ' ') base.pop_back();
  static const char* const devices[] = {"con", "prn", "aux", "nul", "conin$", "conout$"};
  if (std::find_if(std::begin(devices), std::end(devices), [&](const char* d) { return base == d; }) !=
      std::end(devices))
    return true;
  return base.size() == 4 && (base.starts_with("com") || base.starts_with("lpt")) && base[3] >= '0' &&
         base[3] <= '9';
}

int moveOver(const char* from, const char* to) {
  const std::wstring source = wideText(from), target = wideText(to);
  const auto giveUp = std::chrono::steady_clock::now() + kHeldOpenWait;
  for (;;) {
    if (::MoveFileExW(source.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) return 0;
    const DWORD error = ::GetLastError();
    const bool held = error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION ||
                      (error == ERROR_ACCESS_DENIED && !(attributesOf(fs::path(target)) & FILE_ATTRIBUTE_DIRECTORY));
    if (!held || std::chrono::steady_clock::now() >= giveUp) {
      errno = held ? EBUSY : errnoOf(error);
      return -1;
    }
    std::this_thread::sleep_for(kHeldOpenRetry);
  }
}

// open() through CreateFileW, every sharing allowed: a temporary file is
// renamed over its target while open (a recording grows on through it), and
// the game never holds up the author's own programs.
int openShared(const fs::path& path, int flags) {
  const int access = flags & (O_RDONLY | O_WRONLY | O_RDWR);
  const DWORD wanted = access == O_WRONLY ? GENERIC_WRITE : access == O_RDWR ? GENERIC_READ | GENERIC_WRITE : GENERIC_READ;
  DWORD creation = OPEN_EXISTING;
  if ((flags & O_CREAT) && (flags & O_EXCL)) creation = CREATE_NEW;
  else if ((flags & O_CREAT) && (flags & O_TRUNC)) creation = CREATE_ALWAYS;
  else if (flags & O_CREAT) creation = OPEN_ALWAYS;
  else if (flags & O_TRUNC) creation = TRUNCATE_EXISTING;
  const HANDLE handle = ::CreateFileW(path.c_str(), wanted, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, creation, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    errno = lastErrno();
    return -1;
  }
  const int fd = ::_open_osfhandle(reinterpret_cast<intptr_t>(handle), access | (flags & O_APPEND) | O_BINARY);
  if (fd < 0) ::CloseHandle(handle);
  return fd;
}

}  // namespace

int entryAt(const fs::path& path, bool followLinks, Entry& entry) {
  const DWORD attributes = attributesOf(path);
  if (attributes == INVALID_FILE_ATTRIBUTES) return lastErrno();
  if ((attributes & FILE_ATTRIBUTE_REPARSE_POINT) && !followLinks) {
    entry = {modeOf(attributes), 0, 0, 0, 1};
    return 0;
  }
  // Opened for its attributes alone, so that a file another program holds
  // is seen all the same; a device name opens the device.
  const DWORD flags = FILE_FLAG_BACKUP_SEMANTICS | (followLinks ? 0 : FILE_FLAG_OPEN_REPARSE_POINT);
  const HANDLE handle = ::CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                      flags, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return lastErrno();
  const int err = entryOfHandle(handle, entry);
  ::CloseHandle(handle);
  return err;
}

int entryOf(int fd, Entry& entry) {
  const HANDLE handle = reinterpret_cast<HANDLE>(::_get_osfhandle(fd));
  if (handle == INVALID_HANDLE_VALUE) return EBADF;
  return entryOfHandle(handle, entry);
}

int writeAccess(const fs::path& path) {
  const DWORD attributes = attributesOf(path);
  if (attributes == INVALID_FILE_ATTRIBUTES) return lastErrno();
  return (attributes & FILE_ATTRIBUTE_READONLY) ? EACCES : 0;
}

int removeEntry(const fs::path& path) {
  const DWORD attributes = attributesOf(path);
  // A link to a folder is a folder entry: removed as one, never what it names.
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT) &&
      (attributes & FILE_ATTRIBUTE_DIRECTORY))
    return ::RemoveDirectoryW(path.c_str()) ? 0 : lastErrno();
  return ::DeleteFileW(path.c_str()) ? 0 : lastErrno();
}

std::string callName(const fs::path& path) { return utf8Text(path.native()); }

fs::path pathOf(std::string_view text) { return fs::path(wideText(text)); }

std::string errorText(int err) {
  if (err == EBUSY) return "held open by another program";
  return std::strerror(err);
}

int64_t processId() { return static_cast<int64_t>(::GetCurrentProcessId()); }

bool processRuns(int64_t pid) {
  if (pid == processId()) return true;
  if (pid < 0 || pid > 0xFFFFFFFF) return false;
  const HANDLE process = ::OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, static_cast<DWORD>(pid));
  // Refused: a process of another user runs under that id.
  if (!process) return ::GetLastError() == ERROR_ACCESS_DENIED;
  DWORD code = 0;
  const bool running = ::GetExitCodeProcess(process, &code) && code == STILL_ACTIVE;
  ::CloseHandle(process);
  return running;
}

int newFileFlags() { return O_WRONLY | O_CREAT | O_EXCL | O_BINARY | O_NOINHERIT; }

void keepMode(int fd, const Entry& old) {
  // Windows keeps one permission: read-only, which a replaced file never has.
  (void)fd;
  (void)old;
}

void appendOnly(int fd) { ::_lseeki64(fd, 0, SEEK_END); }

int closeFile(int fd) { return ::_close(fd); }

int64_t readSome(int fd, void* data, size_t size) {
  return ::_read(fd, data, static_cast<unsigned>(std::min<size_t>(size, 1u << 30)));
}

int openWithoutLinks(const fs::path&) { return -1; }

int openForReading(const fs::path& path, bool followLinks) {
  if (!followLinks) {
    const DWORD attributes = attributesOf(path);
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT)) {
      errno = ELOOP;
      return -1;
    }
  }
  // Shared for writing and deleting, so that the game never holds up the
  // editor or the author's own tools.
  const HANDLE handle = ::CreateFileW(path.c_str(), GENERIC_READ,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                      FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    errno = lastErrno();
    return -1;
  }
  const int fd = ::_open_osfhandle(reinterpret_cast<intptr_t>(handle), _O_RDONLY | _O_BINARY);
  if (fd < 0) ::CloseHandle(handle);
  return fd;
}

namespace {

// fnmatch without flags but the letter case: "*" and "?" match any
// character, "[...]" a class ("!" or "^" negates, "a-z" a range), "\\" quotes.
bool matchesFrom(std::string_view pattern, std::string_view name) {
  while (!pattern.empty()) {
    const char p = pattern.front();
    if (p == '*') {
      pattern.remove_prefix(1);
      for (size_t skip = 0; skip <= name.size(); ++skip)
        if (matchesFrom(pattern, name.substr(skip))) return true;
      return false;
    }
    if (name.empty()) return false;
    const char c = name.front();
    if (p == '[') {
      size_t at = 1;
      const bool negated = at < pattern.size() && (pattern[at] == '!' || pattern[at] == '^');
      if (negated) ++at;
      bool found = false;
      const size_t first = at;
      while (at < pattern.size() && (pattern[at] != ']' || at == first)) {
        const char low = pattern[at];
        char high = low;
        if (at + 2 < pattern.size() && pattern[at + 1] == '-' && pattern[at + 2] != ']') {
          high = pattern[at + 2];
          at += 2;
        }
        found = found || (c >= low && c <= high);
        ++at;
      }
      if (at >= pattern.size()) {  // no closing bracket: a plain "["
        if (c != '[') return false;
        pattern.remove_prefix(1);
      } else {
        if (found == negated) return false;
        pattern.remove_prefix(at + 1);
      }
    } else {
      const char wanted = p == '\\' && pattern.size() > 1 ? pattern[1] : p;
      if (wanted != c) return false;
      pattern.remove_prefix(p == '\\' && pattern.size() > 1 ? 2 : 1);
    }
    name.remove_prefix(1);
  }
  return name.empty();
}

}  // namespace

bool matchesPattern(const std::string& pattern, const std::string& name) {
  return matchesFrom(lowerCased(pattern), lowerCased(name));
}

bool runnable(const fs::path& path) {
  fs::path program = path;
  program += L".exe";
  const DWORD attributes = attributesOf(program);
  return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

char pathListSeparator() { return ';'; }

fs::path asNamedInFolder(const fs::path& entry) {
  WIN32_FIND_DATAW found{};
  const HANDLE search = ::FindFirstFileExW(entry.c_str(), FindExInfoBasic, &found, FindExSearchNameMatch, nullptr, 0);
  if (search == INVALID_HANDLE_VALUE) return entry;
  ::FindClose(search);
  return entry.parent_path() / found.cFileName;
}

const char* refusedName(std::string_view part) {
  if (isDeviceName(part)) return "device name refused";
  if (part.back() == '.' || part.back() == ' ') return "name ending in a dot or a space refused";
  return nullptr;
}

WriteCalls realWriteCalls() {
  return {[](const char* path, int flags, mode_t) { return openShared(wideText(path), flags); },
          [](int fd, const void* data, size_t size) -> ssize_t {
            return ::_write(fd, data, static_cast<unsigned>(std::min<size_t>(size, 1u << 30)));
          },
          [](int fd) { return ::_commit(fd); },
          moveOver,
          [](const char* existing, const char* name) {
            if (::CreateHardLinkW(wideText(name).c_str(), wideText(existing).c_str(), nullptr)) return 0;
            errno = lastErrno();
            return -1;
          }};
}

}  // namespace qm::sys
