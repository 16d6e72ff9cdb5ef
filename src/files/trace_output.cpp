/*
 * Gathers trace lines in memory and writes them in batches to a file or standard error. line()
 * counts bytes against the limit and calls flush() once enough has gathered; the destructor
 * flushes the rest. After the limit or a failed write, stopped_ turns later lines and flushes into
 * no-ops, so the end is reported once.
 */
#include "files/trace_output.h"

#include <cerrno>
#include <cstring>
#include <stdexcept>

#include "files/standard_error.h"
#include "files/system_calls.h"

namespace qm {

namespace {

constexpr size_t kFlushAt = 64 * 1024;

}  // namespace

TraceOutput::TraceOutput(const std::string& path, uint64_t limit, Report report)
    : name_(path == "-" ? "standard error" : path),
      limit_(limit),
      limitNote_("# trace stopped: it reached its limit of " + std::to_string(limit) + " bytes (--trace-limit)\n"),
      report_(std::move(report)) {
  if (path == "-") return;
  // Non-blocking: a FIFO nobody reads fails here, and a reader that falls
  // behind is waited for only as long as stream_output.h allows.
  fd_ = createForWriting(path);
  if (fd_ < 0) {
    const int error = errno;
    const std::string why = error == ENXIO ? "it is a FIFO that nobody reads" : std::strerror(error);
    throw std::runtime_error("cannot create the trace file " + path + ": " + why);
  }
}

TraceOutput::~TraceOutput() {
  // This last flush may still call report_, so whatever that refers to must outlive this object.
  flush();
  if (fd_ >= 0) sys::closeFile(fd_);
}

void TraceOutput::line(const std::string& text) {
  if (stopped_) return;
  // Room for the note is kept back from the start: with a limit of 1000 the note takes 68 bytes,
  // leaving 932 for lines and their newlines.
  if (accepted_ + text.size() + 1 + limitNote_.size() > limit_) return stopAtLimit();
  accepted_ += text.size() + 1;
  pending_ += text;
  pending_ += '\n';
  if (pending_.size() >= kFlushAt) flush();
}

void TraceOutput::stopAtLimit() {
  pending_ += limitNote_;
  // Flushed before stopped_ is set, as flush() does nothing afterwards. If the write fails,
  // flush() has set stopped_ and reported already.
  flush();
  if (stopped_) return;
  stopped_ = true;
  report_("the trace (" + name_ + ") reached its limit of " + std::to_string(limit_) +
          " bytes (--trace-limit): tracing stops, the game goes on");
}

void TraceOutput::flush() {
  if (stopped_ || pending_.empty()) return;
  const std::span<const uint8_t> bytes{reinterpret_cast<const uint8_t*>(pending_.data()), pending_.size()};
  const StreamWrite result = fd_ < 0 ? writeToStandardError(bytes) : writeToStream(fd_, bytes, false);
  pending_.clear();
  if (result.ok()) return;
  stopped_ = true;
  failed_ = result.loss == StreamLoss::None;
  noteLostStream(result.loss);
  report_("cannot write the trace (" + name_ + "): " + streamWriteText(result) +
          (failed_ ? ": tracing stops, the game goes on" : ": the run ends"));
}

}  // namespace qm
