#pragma once
// Writing into a pipe, FIFO or device (/dev/stdout, standard error) whose
// reader may close it or stop reading: neither may end the program nor
// hold it for long. A reader that takes nothing for kStreamStallLimit, or
// a stop signal that comes while one waits for it, gives up the write.
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <ostream>
#include <span>
#include <string>

#include "files/atomic_writer.h"

namespace qm {

constexpr std::chrono::milliseconds kStreamStallLimit{2000};

enum class StreamLoss { None, Closed, Stalled };

struct StreamWrite {
  StreamLoss loss = StreamLoss::None;
  int error = 0;  // errno of a failure that is neither, else 0
  bool ok() const { return loss == StreamLoss::None && error == 0; }
};

// Opens a path for writing without blocking on a FIFO that nobody reads
// yet: a reader gets kStreamStallLimit to come. The descriptor is
// non-blocking; -1 with errno (ENXIO: nobody came) otherwise.
int openStream(const std::string& path);

// Creates or empties a file to write into, without blocking on a FIFO that
// nobody reads (ENXIO at once); -1 with errno.
int createForWriting(const std::string& path);

// Whether a write on `fd` could block: not a regular file, and not
// non-blocking (standard error as the program inherited it).
bool mayBlock(int fd);

// Writes all of `bytes`, waiting for the reader as said above. A
// descriptor that may block is polled before each write of PIPE_BUF bytes
// at most, which a pipe with room takes at once.
StreamWrite writeToStream(int fd, std::span<const uint8_t> bytes, bool blocking);

// A lost stream ends the run at its next sync point (stop_signals.h).
void noteLostStream(StreamLoss loss);

// A write given up because of its reader; thrown by the atomic writer for
// a FIFO or device, and by the recording.
class LostStream : public WriteError {
 public:
  using WriteError::WriteError;
};

// Whether `e`, or an exception nested in it, is a LostStream.
bool isLostStream(const std::exception& e);

// Why a write failed, as messages say it ("its reader closed it").
std::string streamWriteText(const StreamWrite& result);

// Where a tool tells what it wrote: `err` when that is a pipe or device
// (/dev/stdout), which then carries the file's bytes and nothing else.
inline std::ostream& reportStream(const std::filesystem::path& written, std::ostream& out, std::ostream& err) {
  return isStreamTarget(written) ? err : out;
}

}  // namespace qm
