#pragma once
// Writes every key byte a run delivers, with the virtual time of the sync
// point that delivered it, as a keys file that replays the run.
#include <chrono>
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
  // Hands what was recorded to the file once a second of real time has
  // passed since the last time, so a run that is killed keeps all but its
  // last second. Called with each record and each paced frame.
  void flushIfDue();
  // Ends the file with a comment saying how the run ended.
  void finish(const std::string& howItEnded);

 private:
  std::filesystem::path path_;
  std::ofstream out_;
  std::chrono::steady_clock::time_point lastFlush_ = std::chrono::steady_clock::now();
  bool unflushed_ = false;
};

}  // namespace qm
