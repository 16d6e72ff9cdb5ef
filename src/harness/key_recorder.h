#pragma once
// Writes every key byte a run delivers, with the virtual time of the sync
// point that delivered it, as a keys file that replays the run.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

namespace qm {

class KeyRecorder {
 public:
  // Throws std::runtime_error when the file cannot be written.
  KeyRecorder(const std::filesystem::path& path, uint64_t seed);
  void record(int64_t units, uint8_t byte);
  // Ends the file with a comment saying how the run ended.
  void finish(const std::string& howItEnded);

 private:
  std::filesystem::path path_;
  std::ofstream out_;
};

}  // namespace qm
