#pragma once
// Edits of files kept by the checked files, made so that their identity
// really changes or through a shared memory map that may leave it as it was,
// and a clock that trusts every identity. The edits that keep file times
// (change times, shared maps) are POSIX only, in file_edits_posix.cpp.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string_view>

namespace qm::test {

// Rewrites the file in place (same inode) with `bytes`, again until its
// identity differs from the one before: two writes in one tick of the file
// clock leave it as it was, which the checked files guard against by not
// trusting fresh files, and which a test that trusts them must wait out.
void rewriteInPlace(const std::filesystem::path& path, std::string_view bytes);

#ifndef _WIN32
// Linux only (file_edits_posix.cpp): the change time of stat, and a shared map.

// Rewrites the file in place with `bytes` and puts its old modification time
// back, as `touch -d`, `cp -p` or `rsync -t` do, again until its change time
// differs: only that time tells the edit.
void rewriteInPlaceKeepingModifiedTime(const std::filesystem::path& path, std::string_view bytes);

// A file mapped shared for writing, with no msync: stores land in the file
// at once. The first store into a page moves the file times; later ones
// leave them as they were until the page is written back, tens of seconds on.
class SharedFileMap {
 public:
  explicit SharedFileMap(const std::filesystem::path& path);
  ~SharedFileMap();
  SharedFileMap(const SharedFileMap&) = delete;
  SharedFileMap& operator=(const SharedFileMap&) = delete;
  void store(size_t offset, std::string_view bytes);

 private:
  char* data_ = nullptr;
  size_t length_ = 0;
};
#endif

// A real-time clock an hour ahead: every file counts as long settled.
std::function<int64_t()> anHourLater();

}  // namespace qm::test
