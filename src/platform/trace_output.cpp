/*
 * Lines gather in pending_ and go to the descriptor once 64 KiB are reached, on flush and on
 * destruction. The first write error stays in failure_. From then on lines are dropped and nothing
 * more is written.
 */
#include "platform/trace_output.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace qm {

namespace {

constexpr size_t kFlushAt = 64 * 1024;

}  // namespace

TraceOutput::TraceOutput(const std::string& path) : path_(path) {
  if (path == "-") {
    fd_ = STDERR_FILENO;
    return;
  }
  // O_NONBLOCK makes opening a FIFO without a reader fail with ENXIO instead of waiting for one.
  fd_ = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NONBLOCK | O_CLOEXEC, 0644);
  if (fd_ < 0) {
    const int error = errno;
    const std::string why = error == ENXIO ? "it is a FIFO that nobody reads" : std::strerror(error);
    throw std::runtime_error("cannot create the trace file " + path + ": " + why);
  }
  ownsFd_ = true;
  // Once open, a reader that falls behind may slow the game down but not lose lines.
  const int flags = ::fcntl(fd_, F_GETFL);
  if (flags >= 0) ::fcntl(fd_, F_SETFL, flags & ~O_NONBLOCK);
}

TraceOutput::~TraceOutput() {
  flush();
  if (ownsFd_) ::close(fd_);
}

void TraceOutput::line(const std::string& text) {
  if (!failure_.empty()) return;
  pending_ += text;
  pending_ += '\n';
  if (pending_.size() >= kFlushAt) flush();
}

void TraceOutput::flush() {
  size_t done = 0;
  while (failure_.empty() && done < pending_.size()) {
    const ssize_t n = ::write(fd_, pending_.data() + done, pending_.size() - done);
    if (n < 0 && errno == EINTR) continue;
    // A write that returns 0 sets no errno, so it is recorded as EIO, which also ends the loop.
    if (n <= 0) failure_ = "cannot write the trace file " + path_ + ": " + std::strerror(n < 0 ? errno : EIO);
    else done += static_cast<size_t>(n);
  }
  pending_.clear();
}

}  // namespace qm
