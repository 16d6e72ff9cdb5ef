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
  // A second name for an entry, never following a link (linkat without flags).
  std::function<int(const char* existing, const char* name)> link;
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
// written, keeping each old file under a temporary name until all are in
// (a file written alone is replaced by its rename or not at all),
// and puts the old files back (removes a file that was not there) when a
// rename fails. Temporaries not committed are removed on destruction. A
// FIFO or device is written only alone: what went into it cannot be taken back.
class StagedWrites {
 public:
  explicit StagedWrites(SpecialTargets special) : special_(special) {}
  ~StagedWrites();
  StagedWrites(const StagedWrites&) = delete;
  StagedWrites& operator=(const StagedWrites&) = delete;

  // Throws WriteError.
  void add(const std::filesystem::path& target, std::span<const uint8_t> bytes);
  // A file too large to hold whole: `produce` hands its bytes to the sink
  // piece by piece (a FIFO or device, written at commit, holds them all the
  // same). What `produce` throws leaves no temporary behind.
  using ByteSink = std::function<void(std::span<const uint8_t>)>;
  void add(const std::filesystem::path& target, const std::function<void(const ByteSink&)>& produce);
  // Throws WriteError naming the target that failed; every target is then
  // what it was before.
  void commit();

 private:
  enum class Aside { None, Linked, Moved };  // how the old file was kept while the new ones go in
  struct Staged {
    std::filesystem::path target;
    std::filesystem::path temp;        // empty once renamed
    bool stream = false;               // a device or FIFO, written straight into at commit
    std::vector<uint8_t> streamBytes;
    std::filesystem::path aside;       // the old file's temporary name, where it was kept
    Aside kept = Aside::None;
  };
  int keepAside(Staged& s);
  void putBack(Staged& s);
  void discard();

  SpecialTargets special_;
  std::vector<Staged> staged_;
};

// One file; throws WriteError.
void writeFileAtomically(const std::filesystem::path& path, std::span<const uint8_t> bytes, SpecialTargets special);

// A file that grows at its end (a recording): its first bytes replace the
// target as writeFileAtomically does (a link named on purpose leads to its
// file); later bytes go to the end of that same file through the descriptor
// the writer made, never through the name again, each append synced.
class AppendedFile {
 public:
  // Throws WriteError; a FIFO or device is refused (write into it instead).
  AppendedFile(const std::filesystem::path& path, std::span<const uint8_t> first);
  ~AppendedFile();
  AppendedFile(const AppendedFile&) = delete;
  AppendedFile& operator=(const AppendedFile&) = delete;

  // Throws WriteError; what reached the file before the failure is counted
  // in size(), so that a later append goes on from there.
  void append(std::span<const uint8_t> bytes);
  // The bytes in the file, the first ones included.
  uint64_t size() const { return size_; }

 private:
  int fd_ = -1;
  uint64_t size_ = 0;
};

}  // namespace qm
