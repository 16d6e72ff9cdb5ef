#include "files/stream_output.h"

#include <windows.h>
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "files/stop_signals.h"
#include "files/windows_text.h"

namespace qm {

namespace {

using Clock = std::chrono::steady_clock;
constexpr auto kWaitSlice = std::chrono::milliseconds(50);
// Pieces a pipe with room takes at once, so that a reader who reads slowly
// is seen to take them.
constexpr size_t kPieceSize = 4096;

// How a write into a pipe whose reader left fails (wine says "not connected"
// for the pipe of a program of the host that ended).
bool isPipeClosed(DWORD error) {
  return error == ERROR_BROKEN_PIPE || error == ERROR_NO_DATA || error == ERROR_PIPE_NOT_CONNECTED;
}

// A blocking write on Windows cannot be given up, so pipes and consoles are
// written by a thread of their own that a stalled reader may keep. It
// writes through a handle of its own: closing the caller's descriptor is
// then never the last close, which would wait for the stuck write.
struct PipeWriter {
  std::mutex mutex;
  std::condition_variable changed;
  HANDLE handle = nullptr;  // the write's own handle while one is under way
  std::vector<uint8_t> bytes;
  size_t done = 0;
  DWORD error = 0;
};

void serve(const std::shared_ptr<PipeWriter>& w) {
  std::unique_lock lock(w->mutex);
  for (;;) {
    w->changed.wait(lock, [&] { return w->handle != nullptr; });
    while (w->done < w->bytes.size() && w->error == 0) {
      const uint8_t* piece = w->bytes.data() + w->done;
      const DWORD size = static_cast<DWORD>(std::min(kPieceSize, w->bytes.size() - w->done));
      lock.unlock();
      DWORD put = 0;
      const DWORD error = ::WriteFile(w->handle, piece, size, &put, nullptr) ? 0 : ::GetLastError();
      lock.lock();
      w->done += put;
      w->error = error != 0 ? error : put == 0 ? ERROR_WRITE_FAULT : 0;
      w->changed.notify_all();
    }
    ::CloseHandle(w->handle);
    w->handle = nullptr;
    w->changed.notify_all();
  }
}

StreamWrite writeThroughWriter(HANDLE target, std::span<const uint8_t> bytes) {
  // Never destroyed: standard error is written until the program's very end.
  static auto* callers = new std::mutex;
  static auto* current = new std::shared_ptr<PipeWriter>;
  const std::lock_guard calling(*callers);
  std::shared_ptr<PipeWriter>& w = *current;
  if (!w) {
    w = std::make_shared<PipeWriter>();
    std::thread(serve, w).detach();
  }
  HANDLE own = nullptr;
  if (!::DuplicateHandle(::GetCurrentProcess(), target, ::GetCurrentProcess(), &own, 0, FALSE, DUPLICATE_SAME_ACCESS))
    return {StreamLoss::None, EBADF};
  std::unique_lock lock(w->mutex);
  w->bytes.assign(bytes.begin(), bytes.end());
  w->done = 0;
  w->error = 0;
  w->handle = own;
  w->changed.notify_all();
  const int signals = stopSignalsSeen();
  auto lastProgress = Clock::now();
  size_t seen = 0;
  while (w->handle != nullptr) {
    w->changed.wait_for(lock, kWaitSlice);
    if (w->done != seen) {
      seen = w->done;
      lastProgress = Clock::now();
    } else if (w->handle != nullptr &&
               (Clock::now() - lastProgress >= kStreamStallLimit || stopSignalsSeen() != signals)) {
      // Left to its write for good; the next write gets a writer of its own.
      lock.unlock();
      w.reset();
      return {StreamLoss::Stalled, 0};
    }
  }
  if (w->error == 0) return {};
  return isPipeClosed(w->error) ? StreamWrite{StreamLoss::Closed, 0} : StreamWrite{StreamLoss::None, EIO};
}

}  // namespace

// Windows has no FIFOs to wait for: a pipe or console is there or not.
int openStream(const std::string& path) {
  return ::_wopen(wideText(path).c_str(), _O_WRONLY | _O_BINARY | _O_NOINHERIT);
}

int createForWriting(const std::string& path) {
  return ::_wopen(wideText(path).c_str(), _O_WRONLY | _O_CREAT | _O_TRUNC | _O_BINARY | _O_NOINHERIT,
                  _S_IREAD | _S_IWRITE);
}

bool mayBlock(int fd) { return ::GetFileType(reinterpret_cast<HANDLE>(::_get_osfhandle(fd))) != FILE_TYPE_DISK; }

// Whatever the caller knows: on Windows every pipe and console may block.
StreamWrite writeToStream(int fd, std::span<const uint8_t> bytes, bool) {
  if (bytes.empty()) return {};
  if (mayBlock(fd)) return writeThroughWriter(reinterpret_cast<HANDLE>(::_get_osfhandle(fd)), bytes);
  size_t done = 0;
  while (done < bytes.size()) {
    const int put = ::_write(fd, bytes.data() + done, static_cast<unsigned>(std::min<size_t>(bytes.size() - done, 1u << 30)));
    if (put > 0) {
      done += static_cast<size_t>(put);
      continue;
    }
    if (put < 0 && errno == EINTR) continue;
    return {StreamLoss::None, put == 0 ? EIO : errno};
  }
  return {};
}

}  // namespace qm
