#pragma once
// Game file names ("tiles\title.bmp") mapped onto the real folder: "\" (or
// "/") separates, letter case is ignored against the real entries, and no
// name ever reaches outside the game folder.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "files/atomic_writer.h"
#include "files/file_read_log.h"

namespace qm {

class GameFiles {
 public:
  explicit GameFiles(std::filesystem::path root);

  const std::filesystem::path& root() const { return root_; }

  // The real path of an existing file. Throws FatalError: FileNotFound when
  // any part is missing, FileAccess for a refused name.
  std::filesystem::path resolveExisting(std::string_view name) const;
  // The real path to write: an existing entry whatever its case, else the
  // last part as given inside the (existing) folder.
  std::filesystem::path resolveForWrite(std::string_view name) const;
  bool exists(std::string_view name) const;

  // The whole file, refused (FatalError FileAccess) when it is not a regular
  // file or holds more than `limit` bytes; nothing is read then.
  std::vector<uint8_t> readAll(std::string_view name, size_t limit) const;
  // The first `count` bytes (fewer when the file is shorter) and the size of
  // the file, refused as readAll refuses; nothing past `count` is read.
  struct FileStart {
    std::vector<uint8_t> bytes;
    size_t size = 0;
  };
  FileStart readStart(std::string_view name, size_t count, size_t limit) const;
  // Writes beside the target and renames over it, so a failure keeps the
  // old file whole; returns the path written. Throws FatalError(FileAccess)
  // on any failure.
  std::filesystem::path writeAtomically(std::string_view name, std::span<const uint8_t> bytes) const;
  // Several files, all replaced or none: the first failure keeps every old file.
  void writeTogether(const std::vector<std::pair<std::string, std::vector<uint8_t>>>& files) const;

  // Every file readAll gave, shared by the copies of this object.
  const FileReadLog& readLog() const { return *readLog_; }

  // Throws FatalError(FileAccess) unless the name is a plain relative name.
  static std::vector<std::string> splitName(std::string_view name);

 private:
  // The entry of `dir` named `part`, exactly or else ignoring letter case;
  // empty when there is none. `isLink` tells whether it may be a link.
  std::filesystem::path matchComponent(const std::filesystem::path& dir, const std::string& part,
                                       bool* isLink = nullptr) const;
  // A descriptor open for reading; throws as resolveExisting and readAll do.
  int openForReading(std::string_view name) const;
  void checkInside(const std::filesystem::path& real, std::string_view name) const;

  std::filesystem::path root_;
  std::filesystem::path canonicalRoot_;
  std::shared_ptr<FileReadLog> readLog_ = std::make_shared<FileReadLog>();
};

}  // namespace qm
