#pragma once
// Writes every key byte a run delivers, with the virtual time of the sync
// point that delivered it, as a keys file that replays the run.
//
// The file is published as the run goes: the header replaces the file
// through the atomic writer, and at most a second after an event what is new
// is appended to that file and synced, so a killed run leaves every event up
// to then. A full disk or a kill mid-append can only cut the last line,
// which the keys-file reader leaves out. A FIFO or device (/dev/stdout) gets
// each new line instead; a reader that leaves or stalls there ends the run
// (stream_output.h).
//
// A rewound run takes back what it recorded after the point it went back
// to: the file is written anew through the atomic writer without those
// lines. A stream cannot take anything back.
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "files/atomic_writer.h"
#include "files/stream_output.h"

namespace qm {

class KeyRecorder {
 public:
  using Clock = std::function<std::chrono::steady_clock::time_point()>;
  static constexpr std::chrono::milliseconds kPublishEvery{1000};

  // Publishes the header at once; throws std::runtime_error when the file
  // cannot be written.
  // `takesBack`: the whole recording stays in memory, so that takeBack can
  // write the file anew (a stream cannot take anything back).
  KeyRecorder(const std::filesystem::path& path, uint64_t seed, Clock now = std::chrono::steady_clock::now,
              bool takesBack = false);
  ~KeyRecorder();
  KeyRecorder(const KeyRecorder&) = delete;
  KeyRecorder& operator=(const KeyRecorder&) = delete;
  void record(int64_t units, uint8_t byte);
  // Publishes what is new when the last publication is a second old.
  void flushIfDue();
  // Ends the file with a comment saying how the run ended; throws
  // std::runtime_error when the recording could not be written (LostStream
  // when its reader left or stalled).
  void finish(const std::string& howItEnded);

  bool canTakeBack() const { return keepAll_; }
  // Where the recording stands now, for takeBack.
  uint64_t mark() const { return text_.size(); }
  // Drops every event recorded after `mark`.
  void takeBack(uint64_t mark);

 private:
  void publish();
  void startFile();
  void appendToFile();
  void closeStream();
  void forgetPublished();

  std::filesystem::path path_;
  Clock now_;
  std::string text_;      // the whole recording
  size_t published_ = 0;  // how much of text_ is in the file or stream
  bool keepAll_ = false;  // text_ keeps what is published too
  std::chrono::steady_clock::time_point lastPublished_;
  int streamFd_ = -1;  // open for a FIFO or device only
  StreamLoss streamLoss_ = StreamLoss::None;
  std::unique_ptr<AppendedFile> file_;  // for a regular file
  std::string failure_;  // why the last publication failed, empty when it did not
};

}  // namespace qm
