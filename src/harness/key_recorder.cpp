#include "harness/key_recorder.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

#include "files/atomic_writer.h"
#include "harness/keys_file.h"

namespace qm {

KeyRecorder::KeyRecorder(const std::filesystem::path& path, uint64_t seed, Clock now)
    : path_(path), now_(std::move(now)) {
  if (const std::string problem = outputProblem(path_, SpecialTargets::WriteInto); !problem.empty())
    throw std::runtime_error(path_.string() + ": cannot write the recording (" + problem + ")");
  if (isStreamTarget(path_)) {
    streamFd_ = openStream(path_.string());
    if (streamFd_ < 0)
      throw std::runtime_error(path_.string() + ": cannot write the recording (" +
                               (errno == ENXIO ? "nobody reads it" : std::strerror(errno)) + ")");
  }
  text_ = std::string(kRecordingHeader) + "\n";
  text_ += "seed " + std::to_string(seed) + "\n";
  if (streamFd_ >= 0) publish();
  else startFile();
  if (failure_.empty()) return;
  closeStream();  // no destructor runs after a constructor throws
  throw std::runtime_error(path_.string() + ": cannot write the recording (" + failure_ + ")");
}

void KeyRecorder::record(int64_t units, uint8_t byte) {
  text_ += keysLine(units, byte) + "\n";
  flushIfDue();
}

void KeyRecorder::flushIfDue() {
  if (!text_.empty() && now_() - lastPublished_ >= kPublishEvery) publish();
}

// A failure mid-run is kept for finish() to report: the run itself goes on.
void KeyRecorder::publish() {
  lastPublished_ = now_();
  try {
    if (streamLoss_ != StreamLoss::None) return;
    if (streamFd_ >= 0) {
      const StreamWrite result =
          writeToStream(streamFd_, {reinterpret_cast<const uint8_t*>(text_.data()), text_.size()}, false);
      // A reader that left or stalls ends the run; the recording stops there.
      streamLoss_ = result.loss;
      noteLostStream(result.loss);
      if (!result.ok()) throw WriteError(streamWriteText(result));
      text_.clear();
    } else {
      appendToFile();
    }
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
  closeStream();
  if (failure_.empty()) return;
  const std::string message = path_.string() + ": cannot write the recording (" + failure_ + ")";
  if (streamLoss_ != StreamLoss::None) throw LostStream(message);
  throw std::runtime_error(message);
}

void KeyRecorder::closeStream() {
  if (streamFd_ >= 0) ::close(streamFd_);
  streamFd_ = -1;
}

KeyRecorder::~KeyRecorder() { closeStream(); }

}  // namespace qm
