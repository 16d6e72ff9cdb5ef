/*
 * Opens output files and streams and writes bytes to them, giving up on a reader that stays away
 * or stops reading. Waits are bounded by kStreamStallLimit and by the stop signal count, which is
 * compared with its value on entry, so a signal seen before the call does not end it.
 */
#include "files/stream_output.h"

#include <fcntl.h>
#include <limits.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <thread>

#include "files/stop_signals.h"

namespace qm {

namespace {

using Clock = std::chrono::steady_clock;
// Waits are cut into slices so that a stop signal and the stall limit are seen soon.
constexpr int kWaitSliceMs = 50;

}  // namespace

int openStream(const std::string& path) {
  const auto giveUp = Clock::now() + kStreamStallLimit;
  const int signals = stopSignalsSeen();
  for (;;) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    // ENXIO is what a FIFO without a reader gives, so the open is tried again; other errors except
    // EINTR go straight to the caller.
    if (fd >= 0 || (errno != ENXIO && errno != EINTR)) return fd;
    if (Clock::now() >= giveUp || stopSignalsSeen() != signals) {
      errno = ENXIO;
      return -1;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(kWaitSliceMs));
  }
}

int createForWriting(const std::string& path) {
  return ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NONBLOCK | O_CLOEXEC, 0644);
}

bool mayBlock(int fd) {
  struct stat st {};
  const int flags = ::fcntl(fd, F_GETFL);
  // Only a known regular file or a known O_NONBLOCK rules blocking out; a failed fstat or fcntl
  // rules out nothing.
  return !(::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) && !(flags >= 0 && (flags & O_NONBLOCK));
}

StreamWrite writeToStream(int fd, std::span<const uint8_t> bytes, bool blocking) {
  const int signals = stopSignalsSeen();
  auto lastProgress = Clock::now();
  size_t done = 0;
  bool wait = blocking;
  auto stalled = [&] { return Clock::now() - lastProgress >= kStreamStallLimit || stopSignalsSeen() != signals; };
  while (done < bytes.size()) {
    if (wait) {
      pollfd p{fd, POLLOUT, 0};
      const int ready = ::poll(&p, 1, kWaitSliceMs);
      if (ready < 0 && errno != EINTR) return {StreamLoss::None, errno};
      if (ready <= 0) {
        if (stalled()) return {StreamLoss::Stalled, 0};
        continue;
      }
    }
    // A pipe that poll reports writable has room for PIPE_BUF bytes, so a blocking write of that
    // size does not get stuck: with 4096, 10000 bytes go as 4096, 4096 and 1808.
    const size_t size = blocking ? std::min<size_t>(PIPE_BUF, bytes.size() - done) : bytes.size() - done;
    const ssize_t put = ::write(fd, bytes.data() + done, size);
    if (put > 0) {
      done += static_cast<size_t>(put);
      lastProgress = Clock::now();
      wait = blocking;
      continue;
    }
    if (put < 0 && errno == EPIPE) return {StreamLoss::Closed, 0};
    if (put == 0 || (errno != EAGAIN && errno != EINTR)) return {StreamLoss::None, put == 0 ? EIO : errno};
    if (stalled()) return {StreamLoss::Stalled, 0};
    // A full non-blocking stream is polled before the next try, instead of spinning on write.
    wait = true;
  }
  return {};
}

}  // namespace qm
