#include "harness/key_recorder.h"

#include <cerrno>
#include <cstring>
#include <stdexcept>

#include "harness/keys_file.h"

namespace qm {

KeyRecorder::KeyRecorder(const std::filesystem::path& path, uint64_t seed) : path_(path), out_(path, std::ios::binary) {
  if (!out_) throw std::runtime_error(path.string() + ": cannot write the recording (" + std::strerror(errno) + ")");
  out_ << "# key bytes as delivered, at the virtual time of their sync point (ms)\n";
  out_ << "seed " << seed << "\n";
}

void KeyRecorder::record(int64_t units, uint8_t byte) {
  out_ << keysLine(units, byte) << "\n";
  unflushed_ = true;
  flushIfDue();
}

void KeyRecorder::flushIfDue() {
  if (!unflushed_) return;
  const auto now = std::chrono::steady_clock::now();
  if (now - lastFlush_ < std::chrono::seconds(1)) return;
  out_.flush();
  lastFlush_ = now;
  unflushed_ = false;
}

void KeyRecorder::finish(const std::string& howItEnded) {
  out_ << "# " << howItEnded << "\n";
  out_.close();
  if (!out_) throw std::runtime_error(path_.string() + ": cannot write the recording");
}

}  // namespace qm
