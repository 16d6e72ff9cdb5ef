#include "files/atomic_writer.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <limits>
#include <cstring>
#include <mutex>
#include <random>
#include <set>

#include "core/lower_case.h"
#include "files/stream_output.h"
#include "files/system_calls.h"

namespace qm {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kMarker = ".qmtmp-";
// Room for the marker, a process id and the random part within a name of 255 bytes.
constexpr size_t kLongestKeptName = 200;

std::string errorText(int err) { return sys::errorText(err); }

// ".NAME.qmtmp-": the start of every temporary file of NAME.
std::string temporaryPrefix(const fs::path& target) {
  std::string name = sys::callName(target.filename());
  if (name.size() > kLongestKeptName) name.resize(kLongestKeptName);
  return "." + name + std::string(kMarker);
}

std::string randomHex() {
  std::random_device device;
  const uint64_t value = (static_cast<uint64_t>(device()) << 32) ^ device();
  static const char digits[] = "0123456789abcdef";
  std::string hex(16, '0');
  for (int i = 0; i < 16; ++i) hex[static_cast<size_t>(i)] = digits[(value >> (4 * i)) & 15];
  return hex;
}

// A fresh temporary name beside `target`.
fs::path temporaryBeside(const fs::path& target) {
  return target.parent_path() /
         sys::pathOf(temporaryPrefix(target) + std::to_string(sys::processId()) + "-" + randomHex());
}

// A number no process id can be (too large) names no process that runs.
bool processGone(const std::string& pidText) {
  int64_t pid = 0;
  const auto [end, ec] = std::from_chars(pidText.data(), pidText.data() + pidText.size(), pid);
  return ec != std::errc() || !sys::processRuns(pid);
}

// A target's folder is looked through once a run: in a folder of many files
// a scan at every write of a recording or dump would hold up the game.
bool firstWriteOf(const fs::path& target) {
  static std::mutex mutex;
  static std::set<std::string> seen;
  std::error_code ec;
  const fs::path absolute = fs::absolute(target, ec).lexically_normal();
  const std::lock_guard<std::mutex> lock(mutex);
  return seen.insert((ec ? target : absolute).string()).second;
}

// Temporaries of `target` left by a process that no longer runs (a kill -9
// between create and rename) are removed, at the first write of the target
// in a run; whatever they are, they are unlinked, never followed.
void removeStaleTemporaries(const fs::path& target) {
  if (!firstWriteOf(target)) return;
  const fs::path folder = target.parent_path().empty() ? fs::path(".") : target.parent_path();
  const std::string prefix = temporaryPrefix(target);
  std::error_code ec;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = sys::callName(it->path().filename());
    if (!name.starts_with(prefix) || !isWriterTemporary(name)) continue;
    const std::string rest = name.substr(prefix.size());
    if (processGone(rest.substr(0, rest.find('-')))) sys::removeEntry(it->path());
  }
}

enum class Way { Create, Replace, Stream };

struct Plan {
  Way way = Way::Create;
  fs::path path;  // the file to replace or create, links resolved for WriteInto
  sys::Entry old;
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
void checkReplaceable(const fs::path& path, const sys::Entry& st) {
  if (const int err = sys::writeAccess(path); err != 0) throw WriteError(errorText(err));
  if ((st.mode & 0222) == 0) throw WriteError("write-protected file refused");
}

void checkFolder(const fs::path& path) {
  const fs::path folder = path.parent_path().empty() ? fs::path(".") : path.parent_path();
  sys::Entry st;
  if (const int err = sys::entryAt(folder, true, st); err != 0)
    throw WriteError("folder " + folder.string() + ": " + errorText(err));
  if (!S_ISDIR(st.mode)) throw WriteError(folder.string() + " is not a folder");
}

Plan planFor(const fs::path& path, SpecialTargets special) {
  if (path.empty()) throw WriteError("empty file name");
  Plan plan;
  plan.path = path;
  sys::Entry st;
  if (const int err = sys::entryAt(path, false, st); err != 0) {
    if (err != ENOENT) throw WriteError(errorText(err));
    checkFolder(path);
    return plan;
  }
  if (S_ISLNK(st.mode)) {
    if (special == SpecialTargets::Refuse) return plan;  // the link itself is replaced
    if (const int err = sys::entryAt(path, true, st); err != 0)
      throw WriteError("link to a missing file (" + errorText(err) + ")");
    if (S_ISREG(st.mode)) {
      std::error_code ec;
      plan.path = fs::canonical(path, ec);
      if (ec) throw WriteError(ec.message());
    }
  }
  if (S_ISREG(st.mode)) {
    checkReplaceable(plan.path, st);
    plan.way = Way::Replace;
    plan.old = st;
    return plan;
  }
  if (special == SpecialTargets::WriteInto && (S_ISFIFO(st.mode) || S_ISCHR(st.mode))) {
    plan.way = Way::Stream;
    return plan;
  }
  throw WriteError(notRegular(st.mode));
}

// Writes all of `bytes` through the swappable calls, counting in `done` what
// went out; the error number on failure, else 0.
int writeCounting(int fd, std::span<const uint8_t> bytes, size_t& done) {
  while (done < bytes.size()) {
    const ssize_t put = writeCalls().write(fd, bytes.data() + done, bytes.size() - done);
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) return put < 0 ? errno : ENOSPC;
    done += static_cast<size_t>(put);
  }
  return 0;
}

int writeAll(int fd, std::span<const uint8_t> bytes) {
  size_t done = 0;
  return writeCounting(fd, bytes, done);
}

// The error number of a failed sync, else 0 (a file system that cannot sync says EINVAL).
int syncFile(int fd) { return writeCalls().fsync(fd) != 0 && errno != EINVAL ? errno : 0; }

struct Temporary {
  fs::path path;
  int fd = -1;
};

// The new file under a fresh temporary name beside the target, filled by
// `fill` (0 or an error number) and synced, its descriptor still open;
// throws WriteError, or what `fill` throws (nothing left behind).
Temporary writeOpenTemporary(const Plan& plan, const std::function<int(int fd)>& fill) {
  removeStaleTemporaries(plan.path);
  const fs::path temp = temporaryBeside(plan.path);
  const int fd = writeCalls().open(sys::callName(temp).c_str(), sys::newFileFlags(), 0666);
  if (fd < 0) throw WriteError(errorText(errno));
  int err = 0;
  try {
    err = fill(fd);
  } catch (...) {
    sys::closeFile(fd);
    sys::removeEntry(temp);
    throw;
  }
  if (err == 0 && plan.way == Way::Replace) sys::keepMode(fd, plan.old);
  if (err == 0) err = syncFile(fd);
  if (err != 0) {
    sys::closeFile(fd);
    sys::removeEntry(temp);
    throw WriteError(errorText(err));
  }
  return {temp, fd};
}

Temporary writeOpenTemporary(const Plan& plan, std::span<const uint8_t> bytes) {
  return writeOpenTemporary(plan, [&](int fd) { return writeAll(fd, bytes); });
}

fs::path closedTemporary(const Temporary& temp) {
  if (sys::closeFile(temp.fd) != 0) {
    const int err = errno;
    sys::removeEntry(temp.path);
    throw WriteError(errorText(err));
  }
  return temp.path;
}

fs::path writeTemporary(const Plan& plan, std::span<const uint8_t> bytes) {
  return closedTemporary(writeOpenTemporary(plan, bytes));
}

// A reader that left or stalls is a lost stream (stream_output.h), never a freeze.
void writeStream(const fs::path& path, std::span<const uint8_t> bytes) {
  const int fd = openStream(sys::callName(path));
  if (fd < 0 && errno == ENXIO) {
    noteLostStream(StreamLoss::Closed);
    throw LostStream("nobody reads it");
  }
  if (fd < 0) throw WriteError(errorText(errno));
  const StreamWrite result = writeToStream(fd, bytes, false);
  noteLostStream(result.loss);
  if (sys::closeFile(fd) != 0 && result.ok()) throw WriteError(errorText(errno));
  if (result.loss != StreamLoss::None) throw LostStream(streamWriteText(result));
  if (!result.ok()) throw WriteError(streamWriteText(result));
}

}  // namespace

WriteCalls realWriteCalls() { return sys::realWriteCalls(); }

WriteCalls& writeCalls() {
  static WriteCalls calls = realWriteCalls();
  return calls;
}

std::string outputProblem(const fs::path& path, SpecialTargets special) {
  try {
    planFor(path, special);
    return {};
  } catch (const WriteError& e) {
    return e.what();
  }
}

bool isStreamTarget(const fs::path& path) {
  sys::Entry st;
  return !path.empty() && sys::entryAt(path, true, st) == 0 && (S_ISFIFO(st.mode) || S_ISCHR(st.mode));
}

bool isWriterTemporary(std::string_view fileName) {
  const std::string name = lowerCased(fileName);
  const size_t at = name.rfind(kMarker);
  if (name.empty() || name[0] != '.' || at == std::string_view::npos) return false;
  const std::string_view rest = std::string_view(name).substr(at + kMarker.size());
  const size_t dash = rest.find('-');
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
    if (!s.temp.empty()) sys::removeEntry(s.temp);
  staged_.clear();
}

void StagedWrites::add(const fs::path& target, std::span<const uint8_t> bytes) {
  const Plan plan = planFor(target, special_);
  Staged staged{plan.path, {}, plan.way == Way::Stream, {}};
  if (staged.stream) staged.streamBytes.assign(bytes.begin(), bytes.end());
  else staged.temp = writeTemporary(plan, bytes);
  staged_.push_back(std::move(staged));
}

void StagedWrites::add(const fs::path& target, const std::function<void(const ByteSink&)>& produce) {
  const Plan plan = planFor(target, special_);
  Staged staged{plan.path, {}, plan.way == Way::Stream, {}};
  if (staged.stream) {
    produce([&](std::span<const uint8_t> piece) { staged.streamBytes.insert(staged.streamBytes.end(), piece.begin(),
                                                                            piece.end()); });
  } else {
    staged.temp = closedTemporary(writeOpenTemporary(plan, [&](int fd) {
      produce([fd](std::span<const uint8_t> piece) {
        if (const int err = writeAll(fd, piece); err != 0) throw WriteError(errorText(err));
      });
      return 0;
    }));
  }
  staged_.push_back(std::move(staged));
}

// The old file keeps a second name while the new ones go in, so that the
// target never goes missing; where the file system has no such names it is
// moved aside. Returns the error number, 0 also when nothing was there.
int StagedWrites::keepAside(Staged& s) {
  s.aside = temporaryBeside(s.target);
  if (writeCalls().link(sys::callName(s.target).c_str(), sys::callName(s.aside).c_str()) == 0) {
    s.kept = Aside::Linked;
    return 0;
  }
  if (errno == ENOENT) return 0;
  if (writeCalls().rename(sys::callName(s.target).c_str(), sys::callName(s.aside).c_str()) == 0) {
    s.kept = Aside::Moved;
    return 0;
  }
  return errno == ENOENT ? 0 : errno;
}

// Where putting the old file back fails, it stays under its temporary name.
void StagedWrites::putBack(Staged& s) {
  const bool renamedIn = s.temp.empty();
  if (s.kept == Aside::None) {
    if (renamedIn) sys::removeEntry(s.target);  // it was not there before
    return;
  }
  if (!renamedIn && s.kept == Aside::Linked) sys::removeEntry(s.aside);
  else if (writeCalls().rename(sys::callName(s.aside).c_str(), sys::callName(s.target).c_str()) != 0) return;
  s.kept = Aside::None;
}

void StagedWrites::commit() {
  const auto stream = std::find_if(staged_.begin(), staged_.end(), [](const Staged& s) { return s.stream; });
  if (stream != staged_.end()) {
    const Staged alone = std::move(*stream);
    const bool together = staged_.size() > 1;
    discard();
    if (together) throw WriteError("a FIFO or device is not written together with other files", alone.target);
    writeStream(alone.target, alone.streamBytes);
    return;
  }
  auto fail = [this](int err, fs::path target) {
    for (auto s = staged_.rbegin(); s != staged_.rend(); ++s) putBack(*s);
    discard();
    throw WriteError(errorText(err), target);
  };
  // One file alone is replaced by its rename or not at all.
  if (staged_.size() > 1)
    for (Staged& s : staged_)
      if (const int err = keepAside(s); err != 0) fail(err, s.target);
  for (Staged& s : staged_) {
    if (writeCalls().rename(sys::callName(s.temp).c_str(), sys::callName(s.target).c_str()) != 0) fail(errno, s.target);
    s.temp.clear();
  }
  for (const Staged& s : staged_)
    if (s.kept != Aside::None) sys::removeEntry(s.aside);
  staged_.clear();
}

void writeFileAtomically(const fs::path& path, std::span<const uint8_t> bytes, SpecialTargets special) {
  StagedWrites writes(special);
  writes.add(path, bytes);
  writes.commit();
}

AppendedFile::AppendedFile(const fs::path& path, std::span<const uint8_t> first) {
  const Plan plan = planFor(path, SpecialTargets::WriteInto);
  if (plan.way == Way::Stream) throw WriteError("not a regular file");
  const Temporary temp = writeOpenTemporary(plan, first);
  if (writeCalls().rename(sys::callName(temp.path).c_str(), sys::callName(plan.path).c_str()) != 0) {
    const int err = errno;
    sys::closeFile(temp.fd);
    sys::removeEntry(temp.path);
    throw WriteError(errorText(err));
  }
  sys::appendOnly(temp.fd);
  fd_ = temp.fd;
  size_ = first.size();
}

AppendedFile::~AppendedFile() { sys::closeFile(fd_); }

void AppendedFile::append(std::span<const uint8_t> bytes) {
  size_t done = 0;
  int err = writeCounting(fd_, bytes, done);
  size_ += done;
  if (err == 0) err = syncFile(fd_);
  if (err != 0) throw WriteError(errorText(err));
}

}  // namespace qm
