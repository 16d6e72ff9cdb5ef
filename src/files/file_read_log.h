#pragma once
// The game files a run has read whole, each with its size and the hash of
// the bytes last read: what a saved state names as the game it was made on.
#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <string_view>

namespace qm {

struct FileReadRecord {
  uint64_t size = 0;
  uint64_t hash = 0;
};

class FileReadLog {
 public:
  // More names than any game reads; a run that reads more keeps the first ones.
  static constexpr size_t kMostFiles = 4096;

  // `name` as the game names it; kept lower-cased, "\" between its parts.
  void note(std::string_view name, std::span<const uint8_t> bytes);
  const std::map<std::string, FileReadRecord>& files() const { return files_; }

 private:
  std::map<std::string, FileReadRecord> files_;
};

}  // namespace qm
