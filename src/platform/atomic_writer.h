#pragma once
// The one way every program and tool writes a file: a temporary file under a
// fresh random name beside the target (created exclusively, never through a
// link), written, synced and closed, then renamed over the target. A failure
// at any step leaves the old file whole.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <sys/types.h>

namespace qm {

// The system calls behind the writer. Tests swap them to fail the way a full
// or read-only disk does, which works even where permissions do not stop
// the user (root); the fuzzers drop the sync.
struct WriteCalls {
  std::function<int(const char* path, int flags, mode_t mode)> open;
  std::function<ssize_t(int fd, const void* data, size_t size)> write;
  std::function<int(int fd)> fsync;
  std::function<int(const char* from, const char* to)> rename;
};
// The calls in use (the real ones unless a test replaced them).
WriteCalls& writeCalls();
WriteCalls realWriteCalls();

// Why a write was refused or failed, without the file's name
// ("No space left on device", "is a folder").
class WriteError : public std::runtime_error {
 public:
  explicit WriteError(const std::string& why, std::filesystem::path target = {})
      : std::runtime_error(why), target_(std::move(target)) {}
  // The file it concerns, where several were written together.
  const std::filesystem::path& target() const { return target_; }

 private:
  std::filesystem::path target_;
};

// What a path that is not a plain file gets.
enum class SpecialTargets {
  // A path the user named: a FIFO or character device (/dev/stdout) is
  // written straight into, a link leads to what it names.
  WriteInto,
  // Inside a game folder: only regular files are replaced; a link there is
  // replaced itself, never followed.
  Refuse,
};

// What an entry that is no regular file is, as messages say it
// ("is a folder", "not a regular file (a FIFO)").
std::string notRegular(mode_t mode);

// Empty when `path` can be written, else why not. Nothing is written.
std::string outputProblem(const std::filesystem::path& path, SpecialTargets special);

// Whether a path the user named is a FIFO or character device (links
// followed), which is written straight into rather than replaced.
bool isStreamTarget(const std::filesystem::path& path);

// Whether a folder entry is one of the writer's temporary files (any case).
bool isWriterTemporary(std::string_view fileName);

// Files that appear together or not at all: each is written to its
// temporary file by add(); commit() renames them only once every one was
// written. Temporaries not committed are removed on destruction.
class StagedWrites {
 public:
  explicit StagedWrites(SpecialTargets special) : special_(special) {}
  ~StagedWrites();
  StagedWrites(const StagedWrites&) = delete;
  StagedWrites& operator=(const StagedWrites&) = delete;

  // Throws WriteError.
  void add(const std::filesystem::path& target, std::span<const uint8_t> bytes);
  // Throws WriteError; the temporaries not yet renamed are removed.
  void commit();

 private:
  struct Staged {
    std::filesystem::path target;
    std::filesystem::path temp;        // empty once renamed
    bool stream = false;               // a device or FIFO, written straight into at commit
    std::vector<uint8_t> streamBytes;
  };
  void discard();

  SpecialTargets special_;
  std::vector<Staged> staged_;
};

// One file; throws WriteError.
void writeFileAtomically(const std::filesystem::path& path, std::span<const uint8_t> bytes, SpecialTargets special);

}  // namespace qm
