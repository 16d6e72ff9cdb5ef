/*
 * Gathers recorded lines in text_ and sends them on in batches; published_ is the offset where the
 * unsent part begins. The constructor sends the header, record adds lines and sends when a batch
 * is due, and finish forces the last batch out. Output goes either to a stream descriptor or to an
 * AppendedFile. Write errors on the way are kept in failure_, which the constructor and finish
 * turn into exceptions.
 */
#include "harness/key_recorder.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

#include "files/atomic_writer.h"
#include "harness/keys_file.h"

namespace qm {

KeyRecorder::KeyRecorder(const std::filesystem::path& path, uint64_t seed, Clock now, bool takesBack)
    : path_(path), now_(std::move(now)) {
  if (const std::string problem = outputProblem(path_, SpecialTargets::WriteInto); !problem.empty())
    throw std::runtime_error(path_.string() + ": cannot write the recording (" + problem + ")");
  if (isStreamTarget(path_)) {
    streamFd_ = openStream(path_.string());
    if (streamFd_ < 0)
      throw std::runtime_error(path_.string() + ": cannot write the recording (" +
                               (errno == ENXIO ? "nobody reads it" : std::strerror(errno)) + ")");
  }
  // Marks are offsets into text_, so they hold only while forgetPublished erases nothing from its
  // front.
  keepAll_ = takesBack && streamFd_ < 0;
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
  if (published_ < text_.size() && now_() - lastPublished_ >= kPublishEvery) publish();
}

// With 250 bytes published, a mark of 270 only drops unsent lines, while a mark of 200 also means
// replacing the file with the 200 bytes kept.
void KeyRecorder::takeBack(uint64_t mark) {
  if (!keepAll_) throw std::logic_error("this recording does not keep what it published");
  if (mark >= text_.size()) return;
  text_.resize(static_cast<size_t>(mark));
  if (published_ <= mark) return;
  // The file holds lines past the mark: it starts anew, as the run did.
  file_.reset();
  startFile();
}

// A failure mid-run is kept for finish() to report: the run itself goes on.
void KeyRecorder::publish() {
  // Set before the attempt, so flushIfDue retries a failing write once per interval and not at
  // every event.
  lastPublished_ = now_();
  try {
    // Returns before failure_ is cleared, so the message of the lost stream survives for finish().
    if (streamLoss_ != StreamLoss::None) return;
    if (streamFd_ >= 0) {
      const StreamWrite result = writeToStream(
          streamFd_, {reinterpret_cast<const uint8_t*>(text_.data()) + published_, text_.size() - published_}, false);
      // A reader that left or stalls ends the run; the recording stops there.
      streamLoss_ = result.loss;
      noteLostStream(result.loss);
      if (!result.ok()) throw WriteError(streamWriteText(result));
      published_ = text_.size();
    } else {
      appendToFile();
    }
    failure_.clear();
  } catch (const WriteError& e) {
    failure_ = e.what();
  }
  forgetPublished();
}

void KeyRecorder::forgetPublished() {
  if (keepAll_) return;
  text_.erase(0, published_);
  published_ = 0;
}

void KeyRecorder::startFile() {
  lastPublished_ = now_();
  try {
    // If this throws, file_ stays null, which tells appendToFile to start the file again.
    file_ = std::make_unique<AppendedFile>(path_, std::span(reinterpret_cast<const uint8_t*>(text_.data()), text_.size()));
    published_ = text_.size();
    failure_.clear();
  } catch (const WriteError& e) {
    failure_ = e.what();
  }
  forgetPublished();
}

// What reached the file before a failure is not sent again.
void KeyRecorder::appendToFile() {
  if (!file_) {
    startFile();  // the file could not be started anew after a take-back
    // startFile only stores its error; without this throw, publish would go on to clear it.
    if (!failure_.empty()) throw WriteError(failure_);
    return;
  }
  const uint64_t before = file_->size();
  try {
    file_->append({reinterpret_cast<const uint8_t*>(text_.data()) + published_, text_.size() - published_});
    published_ = text_.size();
  } catch (const WriteError&) {
    // If 50 of 80 bytes arrived, published_ moves on by 50 and the next append starts at the 51st.
    published_ += static_cast<size_t>(file_->size() - before);
    throw;
  }
}

void KeyRecorder::finish(const std::string& howItEnded) {
  text_ += "# " + howItEnded + "\n";
  // Sends whatever the interval, and for a file a success here clears an earlier failure, as the
  // missing lines went out too.
  publish();
  closeStream();
  if (failure_.empty()) return;
  const std::string message = path_.string() + ": cannot write the recording (" + failure_ + ")";
  if (streamLoss_ != StreamLoss::None) throw LostStream(message);
  throw std::runtime_error(message);
}

void KeyRecorder::closeStream() {
  if (streamFd_ >= 0) ::close(streamFd_);
  // Lets the destructor call this again without closing a descriptor number that may since belong
  // to another file.
  streamFd_ = -1;
}

KeyRecorder::~KeyRecorder() { closeStream(); }

}  // namespace qm
