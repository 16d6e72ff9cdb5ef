#include "harness/key_recorder.h"

#include <stdexcept>

#include "harness/keys_file.h"
#include "platform/atomic_writer.h"

namespace qm {

KeyRecorder::KeyRecorder(const std::filesystem::path& path, uint64_t seed, Clock now)
    : path_(path), now_(std::move(now)) {
  if (const std::string problem = outputProblem(path_, SpecialTargets::WriteInto); !problem.empty())
    throw std::runtime_error(path_.string() + ": cannot write the recording (" + problem + ")");
  if (isStreamTarget(path_)) {
    stream_.open(path_, std::ios::binary);
    if (!stream_) throw std::runtime_error(path_.string() + ": cannot write the recording");
  }
  text_ = std::string(kRecordingHeader) + "\n";
  text_ += "seed " + std::to_string(seed) + "\n";
  if (stream_.is_open()) publish();
  else startFile();
  if (!failure_.empty()) throw std::runtime_error(path_.string() + ": cannot write the recording (" + failure_ + ")");
}

void KeyRecorder::record(int64_t units, uint8_t byte) {
  text_ += keysLine(units, byte) + "\n";
  flushIfDue();
}

void KeyRecorder::flushIfDue() {
  if (published_ < text_.size() && now_() - lastPublished_ >= kPublishEvery) publish();
}

// A failure mid-run is kept for finish() to report: the run itself goes on.
void KeyRecorder::publish() {
  lastPublished_ = now_();
  try {
    if (stream_.is_open()) {
      stream_.write(text_.data() + published_, static_cast<std::streamsize>(text_.size() - published_));
      if (!stream_.flush()) throw WriteError("the stream refused the bytes");
    } else {
      appendToFile();
    }
    published_ = text_.size();
    failure_.clear();
  } catch (const WriteError& e) {
    failure_ = e.what();
  }
}

void KeyRecorder::startFile() {
  lastPublished_ = now_();
  try {
    file_ = std::make_unique<AppendedFile>(path_, std::span(reinterpret_cast<const uint8_t*>(text_.data()), text_.size()));
    text_.clear();
  } catch (const WriteError& e) {
    failure_ = e.what();
  }
}

// Only what is not yet in the file is kept; what reached it before a
// failure is not sent again.
void KeyRecorder::appendToFile() {
  const uint64_t before = file_->size();
  try {
    file_->append({reinterpret_cast<const uint8_t*>(text_.data()), text_.size()});
    text_.clear();
  } catch (const WriteError&) {
    text_.erase(0, static_cast<size_t>(file_->size() - before));
    throw;
  }
}

void KeyRecorder::finish(const std::string& howItEnded) {
  text_ += "# " + howItEnded + "\n";
  publish();
  if (stream_.is_open()) stream_.close();
  if (!failure_.empty()) throw std::runtime_error(path_.string() + ": cannot write the recording (" + failure_ + ")");
}

}  // namespace qm
