#pragma once
// The ways a run ends besides returning: fatal errors (the original's
// run-time errors) and the normal end by Esc or by a run limit. They are
// exceptions so that the nested loops unwind cleanly up to main.
#include <stdexcept>
#include <string>

namespace qm {

enum class ErrorKind { FileNotFound, InputPastEnd, IllegalFunctionCall, FileAccess };

const char* errorKindText(ErrorKind kind);

class FatalError : public std::runtime_error {
 public:
  FatalError(ErrorKind kind, std::string file, std::string detail = {});
  ErrorKind kind() const { return kind_; }
  const std::string& file() const { return file_; }

 private:
  ErrorKind kind_;
  std::string file_;
};

// A headless run that can no longer end by itself (see Platform::setStallGuard).
class RunStalled : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A windowed run with no display to open its window on (none, or one that
// does not answer): it ends before it starts, with every output written.
class NoDisplay : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// How a run ended without a fatal error: Esc, a run limit, the window closed
// by its user, the window taken away by its window system (destroyed, or the
// display connection lost), a stop signal (SIGTERM, SIGINT, SIGHUP), or a
// stream output whose reader closed it or stopped reading.
enum class EndReason { Esc, Frames, Until, Closed, WindowLost, Signal, OutputClosed, OutputStalled };

struct ProgramEnd {
  EndReason reason;
  int signal = 0;  // for Signal
};

}  // namespace qm
