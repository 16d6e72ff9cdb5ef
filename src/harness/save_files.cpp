#include "harness/save_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <stdexcept>
#include <system_error>

#include "core/content_hash.h"
#include "platform/atomic_writer.h"

namespace qm {

namespace fs = std::filesystem;

namespace {

struct Descriptor {
  int fd;
  ~Descriptor() {
    if (fd >= 0) ::close(fd);
  }
};

SaveStateError fileError(const fs::path& path, const std::string& problem) {
  return SaveStateError(path.string() + ": " + problem);
}

}  // namespace

std::vector<uint8_t> readSaveFile(const fs::path& path) {
  // Non-blocking: a FIFO named as the save does not hold the run up.
  const Descriptor file{::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK)};
  if (file.fd < 0) throw fileError(path, std::string("cannot read the saved state (") + std::strerror(errno) + ")");
  struct stat st {};
  if (::fstat(file.fd, &st) != 0 || !S_ISREG(st.st_mode)) throw fileError(path, "not a regular file");
  if (static_cast<uint64_t>(st.st_size) > kLargestSave)
    throw fileError(path, "larger than any saved state (" + std::to_string(st.st_size) + " bytes)");
  std::vector<uint8_t> bytes(static_cast<size_t>(st.st_size) + 1);
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::read(file.fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) throw fileError(path, std::string("cannot read the saved state (") + std::strerror(errno) + ")");
    if (n == 0) break;
    done += static_cast<size_t>(n);
  }
  // A file still growing is read no further than its size when it was opened.
  bytes.resize(std::min(done, static_cast<size_t>(st.st_size)));
  return bytes;
}

SavedRun loadSaveFile(const fs::path& path) {
  const std::vector<uint8_t> bytes = readSaveFile(path);
  try {
    return readSaveState(bytes);
  } catch (const SaveStateError& e) {
    throw fileError(path, e.what());
  }
}

void writeSaveFile(const fs::path& path, std::span<const uint8_t> bytes) {
  try {
    if (path.has_parent_path()) {
      std::error_code ec;
      fs::create_directories(path.parent_path(), ec);
    }
    writeFileAtomically(path, bytes, SpecialTargets::WriteInto);
  } catch (const WriteError& e) {
    std::throw_with_nested(std::runtime_error(path.string() + ": cannot write the saved state (" + e.what() + ")"));
  }
}

std::string gameSaveId(const fs::path& gameDir) {
  std::error_code ec;
  fs::path canonical = fs::weakly_canonical(fs::absolute(gameDir, ec), ec);
  if (ec) canonical = gameDir;
  std::string name = canonical.filename().string();
  if (name.empty()) name = canonical.parent_path().filename().string();
  std::string slug;
  for (char ch : name) {
    const char c = (ch >= 'A' && ch <= 'Z') ? static_cast<char>(ch - 'A' + 'a') : ch;
    const bool kept = (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
    if (kept && slug.size() < 32) slug += c;
    if (!kept && !slug.empty() && slug.back() != '-' && slug.size() < 32) slug += '-';
  }
  while (!slug.empty() && slug.back() == '-') slug.pop_back();
  if (slug.empty()) slug = "game";
  const std::string text = canonical.string();
  const uint64_t hash = contentHash({reinterpret_cast<const uint8_t*>(text.data()), text.size()});
  char digits[9];
  std::snprintf(digits, sizeof digits, "%08x", static_cast<unsigned>(hash & 0xFFFFFFFFu));
  return slug + "-" + digits;
}

fs::path gameSaveFolder(const fs::path& gameDir, const EnvironmentLookup& env) {
  fs::path base;
  if (const char* data = env("XDG_DATA_HOME"); data && *data == '/')
    base = data;
  else if (const char* home = env("HOME"); home && *home == '/')
    base = fs::path(home) / ".local" / "share";
  else
    return {};
  return base / "quillmarsh" / "saves" / gameSaveId(gameDir);
}

std::string numberedSlot(int slot) { return "slot" + std::to_string(slot) + ".qmstate"; }

}  // namespace qm
