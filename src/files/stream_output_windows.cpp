#include "files/stream_output.h"

#include <windows.h>
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>

#include "files/windows_text.h"

namespace qm {

// Windows has no FIFOs to wait for: a pipe or console is there or not.
int openStream(const std::string& path) {
  return ::_wopen(wideText(path).c_str(), _O_WRONLY | _O_BINARY | _O_NOINHERIT);
}

int createForWriting(const std::string& path) {
  return ::_wopen(wideText(path).c_str(), _O_WRONLY | _O_CREAT | _O_TRUNC | _O_BINARY | _O_NOINHERIT,
                  _S_IREAD | _S_IWRITE);
}

bool mayBlock(int fd) { return ::GetFileType(reinterpret_cast<HANDLE>(::_get_osfhandle(fd))) != FILE_TYPE_DISK; }

// A pipe whose reader left fails the write; one whose reader stalls holds
// it, as Windows's pipes have no writes that give up.
StreamWrite writeToStream(int fd, std::span<const uint8_t> bytes, bool) {
  size_t done = 0;
  while (done < bytes.size()) {
    const int put = ::_write(fd, bytes.data() + done, static_cast<unsigned>(std::min<size_t>(bytes.size() - done, 1u << 30)));
    if (put > 0) {
      done += static_cast<size_t>(put);
      continue;
    }
    const DWORD error = ::GetLastError();
    if (put < 0 && (errno == EPIPE || error == ERROR_BROKEN_PIPE || error == ERROR_NO_DATA)) return {StreamLoss::Closed, 0};
    if (put < 0 && errno == EINTR) continue;
    return {StreamLoss::None, put == 0 ? EIO : errno};
  }
  return {};
}

}  // namespace qm
