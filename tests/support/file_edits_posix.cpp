/*
 * Edits files in ways that their modification time may not show. One function rewrites a file and
 * puts its old times back until the change time differs; SharedFileMap writes through a shared
 * mapping held from constructor to destructor.
 */
#include "support/file_edits.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <fstream>

namespace qm::test {

void rewriteInPlaceKeepingModifiedTime(const std::filesystem::path& path, std::string_view bytes) {
  struct stat before {};
  ASSERT_EQ(::stat(path.c_str(), &before), 0) << path;
  // Access time first, then modification time, the order utimensat expects.
  const timespec times[2] = {before.st_atim, before.st_mtim};
  // Again until the change time moves on, seen by stat itself.
  for (int attempt = 0; attempt < 1000000; ++attempt) {
    std::ofstream(path, std::ios::binary | std::ios::trunc).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Setting the times back itself updates the change time, which no call here can restore.
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0) << path;
    struct stat now {};
    ASSERT_EQ(::stat(path.c_str(), &now), 0) << path;
    if (now.st_ctim.tv_sec != before.st_ctim.tv_sec || now.st_ctim.tv_nsec != before.st_ctim.tv_nsec) return;
  }
  ADD_FAILURE() << "the change time of " << path << " never moved";
}

SharedFileMap::SharedFileMap(const std::filesystem::path& path) : length_(std::filesystem::file_size(path)) {
  const int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
  // EXPECT rather than ASSERT, which returns from the function and so cannot be used in a
  // constructor.
  EXPECT_GE(fd, 0) << path;
  // The mapping outlives the descriptor, which can therefore be closed right after.
  void* map = ::mmap(nullptr, length_, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
  ::close(fd);
  EXPECT_NE(map, MAP_FAILED) << path;
  if (map != MAP_FAILED) data_ = static_cast<char*>(map);
}

SharedFileMap::~SharedFileMap() {
  if (data_) ::munmap(data_, length_);
}

void SharedFileMap::store(size_t offset, std::string_view bytes) {
  // Stops at a missing mapping or a range past the mapped length; the file is never extended.
  ASSERT_TRUE(data_ && offset + bytes.size() <= length_);
  std::memcpy(data_ + offset, bytes.data(), bytes.size());
}

}  // namespace qm::test
