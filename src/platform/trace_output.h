#pragma once
// The file a run's trace goes to, written as the run goes: "-" is standard
// error. The path is the user's: a link leads to what it names, and a FIFO
// is written into, but one that nobody reads is refused rather than left to
// hold the game up.
#include <string>

namespace qm {

class TraceOutput {
 public:
  // Creates or empties the file; a std::runtime_error naming it otherwise.
  explicit TraceOutput(const std::string& path);
  ~TraceOutput();
  TraceOutput(const TraceOutput&) = delete;
  TraceOutput& operator=(const TraceOutput&) = delete;

  // One line, kept until flush or until enough has gathered.
  void line(const std::string& text);
  void flush();
  // What went wrong with the first failed write, empty while none has.
  const std::string& failure() const { return failure_; }

 private:
  std::string path_;
  int fd_ = -1;
  bool ownsFd_ = false;
  std::string pending_;
  std::string failure_;
};

}  // namespace qm
