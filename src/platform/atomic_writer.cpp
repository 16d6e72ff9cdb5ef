/*
 * Turns each target into a plan: planFor throws WriteError before anything is written, or chooses
 * between creating, replacing and streaming. StagedWrites::add carries the plan as far as a synced
 * temporary, or holds a copy of the bytes for a stream, and commit renames the temporaries first
 * and feeds the streams last. Temporaries are opened, written, synced and renamed through
 * writeCalls(), one table shared by the whole process.
 */
#include "platform/atomic_writer.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <limits>
#include <cstring>
#include <random>

#include "core/lower_case.h"
#include "platform/stream_output.h"

namespace qm {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kMarker = ".qmtmp-";
// Room for the marker, a process id and the random part within a name of 255 bytes.
constexpr size_t kLongestKeptName = 200;

std::string errorText(int err) { return std::strerror(err); }

// ".NAME.qmtmp-": the start of every temporary file of NAME.
std::string temporaryPrefix(const fs::path& target) {
  std::string name = target.filename().string();
  // Targets that agree in their first 200 bytes share a prefix; the process id and random part
  // still keep their temporaries apart.
  if (name.size() > kLongestKeptName) name.resize(kLongestKeptName);
  return "." + name + std::string(kMarker);
}

std::string randomHex() {
  std::random_device device;
  const uint64_t value = (static_cast<uint64_t>(device()) << 32) ^ device();
  static const char digits[] = "0123456789abcdef";
  std::string hex(16, '0');
  // The lowest four bits come first: a value ending in hex 1f starts the text with "f1".
  for (int i = 0; i < 16; ++i) hex[static_cast<size_t>(i)] = digits[(value >> (4 * i)) & 15];
  return hex;
}

// A number no process id can be (too large) names no process that runs.
bool processGone(const std::string& pidText) {
  int64_t pid = 0;
  const auto [end, ec] = std::from_chars(pidText.data(), pidText.data() + pidText.size(), pid);
  if (ec != std::errc() || pid > std::numeric_limits<pid_t>::max()) return true;
  // Only ESRCH proves the process gone; EPERM means it runs under another user. This process
  // counts as running, so its own staged temporaries survive a second add() for the same target.
  return pid != ::getpid() && ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH;
}

// Temporaries of `target` left by a process that no longer runs (a kill -9
// between create and rename) are removed; whatever they are, they are
// unlinked, never followed.
void removeStaleTemporaries(const fs::path& target) {
  const fs::path folder = target.parent_path().empty() ? fs::path(".") : target.parent_path();
  const std::string prefix = temporaryPrefix(target);
  std::error_code ec;
  // An unreadable folder just ends the loop: the cleanup is optional and must not stop the write.
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (!name.starts_with(prefix) || !isWriterTemporary(name)) continue;
    const std::string rest = name.substr(prefix.size());
    // From "1234-0123456789abcdef" this takes "1234".
    if (processGone(rest.substr(0, rest.find('-')))) ::unlink(it->path().c_str());
  }
}

enum class Way { Create, Replace, Stream };

struct Plan {
  Way way = Way::Create;
  fs::path path;  // the file to replace or create, links resolved for WriteInto
  struct stat old {};
};

}  // namespace

std::string notRegular(mode_t mode) {
  if (S_ISDIR(mode)) return "is a folder";
  if (S_ISFIFO(mode)) return "not a regular file (a FIFO)";
  if (S_ISCHR(mode)) return "not a regular file (a character device)";
  if (S_ISBLK(mode)) return "not a regular file (a block device)";
  if (S_ISSOCK(mode)) return "not a regular file (a socket)";
  return "not a regular file";
}

namespace {

// Permissions do not stop root: a file without any write bit is taken as
// protected all the same.
void checkReplaceable(const fs::path& path, const struct stat& st) {
  // A rename needs write permission on the folder only, so without this check a read-only file
  // would be replaced.
  if (::access(path.c_str(), W_OK) != 0) throw WriteError(errorText(errno));
  if ((st.st_mode & 0222) == 0) throw WriteError("write-protected file refused");
}

void checkFolder(const fs::path& path) {
  const fs::path folder = path.parent_path().empty() ? fs::path(".") : path.parent_path();
  struct stat st {};
  if (::stat(folder.c_str(), &st) != 0) throw WriteError("folder " + folder.string() + ": " + errorText(errno));
  if (!S_ISDIR(st.st_mode)) throw WriteError(folder.string() + " is not a folder");
}

Plan planFor(const fs::path& path, SpecialTargets special) {
  if (path.empty()) throw WriteError("empty file name");
  Plan plan;
  plan.path = path;
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0) {
    if (errno != ENOENT) throw WriteError(errorText(errno));
    checkFolder(path);
    return plan;
  }
  if (S_ISLNK(st.st_mode)) {
    // The way stays Create, so the new file does not take over the mode or owner of the link or of
    // what it names.
    if (special == SpecialTargets::Refuse) return plan;  // the link itself is replaced
    // From here on st describes what the link leads to, so the checks below judge that and not the
    // link.
    if (::stat(path.c_str(), &st) != 0) throw WriteError("link to a missing file (" + errorText(errno) + ")");
    if (S_ISREG(st.st_mode)) {
      std::error_code ec;
      // The temporary must lie beside the real file, and the rename must hit that file; with the
      // unresolved path it would replace the link.
      plan.path = fs::canonical(path, ec);
      if (ec) throw WriteError(ec.message());
    }
  }
  if (S_ISREG(st.st_mode)) {
    checkReplaceable(plan.path, st);
    plan.way = Way::Replace;
    plan.old = st;
    return plan;
  }
  if (special == SpecialTargets::WriteInto && (S_ISFIFO(st.st_mode) || S_ISCHR(st.st_mode))) {
    plan.way = Way::Stream;
    return plan;
  }
  throw WriteError(notRegular(st.st_mode));
}

// Writes all of `bytes` through the swappable calls; the error number on failure, else 0.
int writeAll(int fd, std::span<const uint8_t> bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t put = writeCalls().write(fd, bytes.data() + done, bytes.size() - done);
    if (put < 0 && errno == EINTR) continue;
    // A write that takes nothing is reported as a full disk, since trying again could loop
    // forever.
    if (put <= 0) return put < 0 ? errno : ENOSPC;
    // A short write is continued: if 4 of 10 bytes were taken, the next call starts at byte 4 with
    // 6 left.
    done += static_cast<size_t>(put);
  }
  return 0;
}

// The new file gets the old one's permissions and, where allowed, its owner.
void keepOldMode(int fd, const struct stat& old) {
  ::fchmod(fd, old.st_mode & 07777);
  // Changing the owner usually needs privileges, so a refusal is ignored and the file stays with
  // the user who wrote it.
  if (old.st_uid != ::geteuid() || old.st_gid != ::getegid()) (void)::fchown(fd, old.st_uid, old.st_gid);
}

fs::path writeTemporary(const Plan& plan, std::span<const uint8_t> bytes) {
  removeStaleTemporaries(plan.path);
  const fs::path temp = plan.path.parent_path() /
                        (temporaryPrefix(plan.path) + std::to_string(::getpid()) + "-" + randomHex());
  // O_EXCL makes an existing entry of that name an error instead of opening it. The mode 0666 is
  // narrowed by the umask and stays so unless an old file's mode is copied below.
  const int fd = writeCalls().open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
  if (fd < 0) throw WriteError(errorText(errno));
  auto fail = [&](int err) {
    ::unlink(temp.c_str());
    throw WriteError(errorText(err));
  };
  if (const int err = writeAll(fd, bytes); err != 0) {
    ::close(fd);
    fail(err);
  }
  // Done before the rename, so the target's name never shows the new content while its permissions
  // are still being set.
  if (plan.way == Way::Replace) keepOldMode(fd, plan.old);
  // EINVAL means that the descriptor cannot be synced at all, which is no failed write.
  if (writeCalls().fsync(fd) != 0 && errno != EINVAL) {
    // close() may change errno, so the reason is saved first.
    const int err = errno;
    ::close(fd);
    fail(err);
  }
  // Some file systems report a failed write only on closing, so this too must succeed before the
  // rename.
  if (::close(fd) != 0) fail(errno);
  return temp;
}

// A reader that left or stalls is a lost stream (stream_output.h), never a freeze.
void writeStream(const fs::path& path, std::span<const uint8_t> bytes) {
  const int fd = openStream(path);
  // ENXIO is how a FIFO without a reader answers a non-blocking open for writing.
  if (fd < 0 && errno == ENXIO) {
    noteLostStream(StreamLoss::Closed);
    throw LostStream("nobody reads it");
  }
  if (fd < 0) throw WriteError(errorText(errno));
  const StreamWrite result = writeToStream(fd, bytes, false);
  noteLostStream(result.loss);
  // A close error counts only after a good write; otherwise it would hide the earlier reason.
  if (::close(fd) != 0 && result.ok()) throw WriteError(errorText(errno));
  if (result.loss != StreamLoss::None) throw LostStream(streamWriteText(result));
  if (!result.ok()) throw WriteError(streamWriteText(result));
}

}  // namespace

WriteCalls realWriteCalls() {
  return {[](const char* path, int flags, mode_t mode) { return ::open(path, flags, mode); },
          [](int fd, const void* data, size_t size) { return ::write(fd, data, size); },
          [](int fd) { return ::fsync(fd); },
          [](const char* from, const char* to) { return ::rename(from, to); }};
}

WriteCalls& writeCalls() {
  static WriteCalls calls = realWriteCalls();
  return calls;
}

std::string outputProblem(const fs::path& path, SpecialTargets special) {
  try {
    // Called only for its exceptions. The answer holds for this moment, so add() plans again.
    planFor(path, special);
    return {};
  } catch (const WriteError& e) {
    return e.what();
  }
}

bool isStreamTarget(const fs::path& path) {
  struct stat st {};
  return !path.empty() && ::stat(path.c_str(), &st) == 0 && (S_ISFIFO(st.st_mode) || S_ISCHR(st.st_mode));
}

bool isWriterTemporary(std::string_view fileName) {
  const std::string name = lowerCased(fileName);
  // The last marker counts, as the target's own name may contain one.
  const size_t at = name.rfind(kMarker);
  if (name.empty() || name[0] != '.' || at == std::string_view::npos) return false;
  const std::string_view rest = std::string_view(name).substr(at + kMarker.size());
  const size_t dash = rest.find('-');
  // In ".a.qmtmp-1234-0123456789abcdef" the rest has 21 characters and the dash is at 4, leaving
  // 21 - 4 - 1 = 16.
  if (dash == 0 || dash == std::string_view::npos || rest.size() - dash - 1 != 16) return false;
  for (size_t i = 0; i < rest.size(); ++i) {
    const char c = rest[i];
    const bool digit = c >= '0' && c <= '9', hex = digit || (c >= 'a' && c <= 'f');
    if (i < dash ? !digit : i > dash && !hex) return false;
  }
  return true;
}

StagedWrites::~StagedWrites() { discard(); }

void StagedWrites::discard() {
  for (const Staged& s : staged_)
    if (!s.temp.empty()) ::unlink(s.temp.c_str());
  staged_.clear();
}

void StagedWrites::add(const fs::path& target, std::span<const uint8_t> bytes) {
  const Plan plan = planFor(target, special_);
  Staged staged{plan.path, {}, plan.way == Way::Stream, {}};
  // The caller's bytes need to last only for this call, while a stream is written at commit, hence
  // the copy.
  if (staged.stream) staged.streamBytes.assign(bytes.begin(), bytes.end());
  else staged.temp = writeTemporary(plan, bytes);
  staged_.push_back(std::move(staged));
}

void StagedWrites::commit() {
  for (Staged& s : staged_) {
    // Streams wait until every rename has succeeded, because bytes sent to one cannot be taken
    // back.
    if (s.stream) continue;
    if (writeCalls().rename(s.temp.c_str(), s.target.c_str()) != 0) {
      const int err = errno;
      // discard() destroys the entry s refers to, so the path is copied first.
      const fs::path failed = s.target;
      discard();
      throw WriteError(errorText(err), failed);
    }
    // Keeps a later discard() from unlinking a name that is no longer ours.
    s.temp.clear();
  }
  // The list is emptied before streaming, so a stream that throws leaves nothing staged for
  // another commit() to send again.
  std::vector<Staged> streams = std::move(staged_);
  staged_.clear();
  for (const Staged& s : streams)
    if (s.stream) writeStream(s.target, s.streamBytes);
}

void writeFileAtomically(const fs::path& path, std::span<const uint8_t> bytes, SpecialTargets special) {
  StagedWrites writes(special);
  writes.add(path, bytes);
  writes.commit();
}

}  // namespace qm
