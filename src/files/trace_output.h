#pragma once
// The file a run's trace goes to, written as the run goes: "-" is standard
// error. The path is the user's: a link leads to what it names, and a FIFO
// is written into, but one that nobody reads is refused rather than left to
// hold the game up. The trace stops, and says so at once, when it reaches
// its size limit or a write fails; the game goes on, unless the failure is
// a reader that left or stalled (stream_output.h), which ends the run.
#include <cstdint>
#include <functional>
#include <string>

namespace qm {

class TraceOutput {
 public:
  using Report = std::function<void(const std::string& message)>;
  // Creates or empties the file; a std::runtime_error naming it otherwise.
  // `limit` bytes at most are written, the line saying the trace stopped included.
  TraceOutput(const std::string& path, uint64_t limit, Report report);
  ~TraceOutput();
  TraceOutput(const TraceOutput&) = delete;
  TraceOutput& operator=(const TraceOutput&) = delete;

  // One line, kept until flush or until enough has gathered.
  void line(const std::string& text);
  void flush();
  // Whether a write failed for another reason than its reader (a full disk).
  bool failed() const { return failed_; }

 private:
  void stopAtLimit();

  std::string name_;
  int fd_ = -1;  // -1: standard error
  uint64_t limit_;
  uint64_t accepted_ = 0;
  std::string limitNote_;
  Report report_;
  std::string pending_;
  bool stopped_ = false;
  bool failed_ = false;
};

}  // namespace qm
