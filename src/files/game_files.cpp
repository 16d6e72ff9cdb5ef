#include "files/game_files.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "core/fatal_error.h"
#include "core/lower_case.h"
#include "files/system_calls.h"

namespace qm {

namespace fs = std::filesystem;

namespace {

bool isInside(const fs::path& inner, const fs::path& outer) {
  auto [o, i] = std::mismatch(outer.begin(), outer.end(), inner.begin(), inner.end());
  return o == outer.end();
}

// Anything but a plain file or folder (a link, or a type that cannot be told)
// gets the canonical check.
bool mayLeadElsewhere(fs::file_type type) {
  return type != fs::file_type::regular && type != fs::file_type::directory;
}

// Why a path could not be followed, in the words a game author needs.
std::string pathProblem(const std::error_code& ec) {
  if (ec == std::errc::too_many_symbolic_link_levels) return "link loop";
  if (ec == std::errc::permission_denied) return "a folder on the way cannot be searched (" + ec.message() + ")";
  return ec.message();
}

// Open descriptors must name regular files: a FIFO would block every read,
// a device would never end.
void checkRegular(int fd, std::string_view name, size_t limit, size_t* size) {
  sys::Entry st;
  std::string problem;
  if (const int err = sys::entryOf(fd, st); err != 0) problem = sys::errorText(err);
  else if (!S_ISREG(st.mode)) problem = notRegular(st.mode);
  else if (st.size > limit)
    problem = std::to_string(st.size) + " bytes, more than the " + std::to_string(limit) + " this file may hold";
  if (!problem.empty()) {
    sys::closeFile(fd);
    throw FatalError(ErrorKind::FileAccess, std::string(name), problem);
  }
  *size = static_cast<size_t>(st.size);
}

// Fills `bytes` from the descriptor until it is full or the file ends;
// returns how many were read and closes the descriptor.
size_t readInto(int fd, std::string_view name, std::vector<uint8_t>& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    const int64_t got = sys::readSome(fd, bytes.data() + done, bytes.size() - done);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      const int err = errno;
      sys::closeFile(fd);
      throw FatalError(ErrorKind::FileAccess, std::string(name), sys::errorText(err));
    }
    if (got == 0) break;
    done += static_cast<size_t>(got);
  }
  sys::closeFile(fd);
  return done;
}

}  // namespace

GameFiles::GameFiles(fs::path root) : root_(std::move(root)) {
  std::error_code ec;
  canonicalRoot_ = fs::canonical(root_, ec);
  if (ec) canonicalRoot_ = fs::absolute(root_);
}

std::vector<std::string> GameFiles::splitName(std::string_view name) {
  auto refuse = [&](const char* why) {
    throw FatalError(ErrorKind::FileAccess, std::string(name), why);
  };
  if (name.empty()) refuse("empty name");
  std::vector<std::string> parts;
  std::string part;
  for (size_t i = 0; i <= name.size(); ++i) {
    if (i == name.size() || name[i] == '\\' || name[i] == '/') {
      if (part.empty()) refuse(i == 0 ? "absolute name refused" : "empty name part refused");
      if (part == "." || part == "..") refuse("name leaving the game folder refused");
      if (isWriterTemporary(part)) refuse("name of a temporary file refused");
      if (const char* why = sys::refusedName(part)) refuse(why);
      parts.push_back(part);
      part.clear();
    } else if (name[i] == ':' || name[i] == '\0') {
      refuse("drive letters and special characters refused");
    } else {
      part += name[i];
    }
  }
  return parts;
}

fs::path GameFiles::matchComponent(const fs::path& dir, const std::string& part, bool* isLink) const {
  std::error_code ec;
  fs::path exact = dir / sys::pathOf(part);
  const fs::file_type type = fs::symlink_status(exact, ec).type();
  if (type != fs::file_type::not_found && !ec) {
    if (isLink) *isLink = mayLeadElsewhere(type);
    return sys::asNamedInFolder(exact);
  }
  const std::string wanted = lowerCased(part);
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    std::string entry = sys::callName(it->path().filename());
    if (lowerCased(entry) == wanted && !isWriterTemporary(entry)) {
      std::error_code typeError;
      const fs::file_type found = it->symlink_status(typeError).type();
      if (isLink) *isLink = typeError || mayLeadElsewhere(found);
      return it->path();
    }
  }
  return {};
}

void GameFiles::checkInside(const fs::path& real, std::string_view name) const {
  std::error_code ec;
  fs::path canon = fs::weakly_canonical(real, ec);
  if (ec) throw FatalError(ErrorKind::FileAccess, std::string(name), pathProblem(ec));
  if (!isInside(canon, canonicalRoot_))
    throw FatalError(ErrorKind::FileAccess, std::string(name), "link leading outside the game folder refused");
}

fs::path GameFiles::resolveExisting(std::string_view name) const {
  std::vector<std::string> parts = splitName(name);
  fs::path at = root_;
  // Parts that are plain files and folders cannot leave the root (splitName
  // refuses "." and ".."): only a link below it needs the canonical check.
  bool anyLink = false;
  for (const std::string& part : parts) {
    bool isLink = true;
    fs::path next = matchComponent(at, part, &isLink);
    if (next.empty()) throw FatalError(ErrorKind::FileNotFound, std::string(name));
    anyLink = anyLink || isLink;
    at = next;
  }
  if (anyLink) checkInside(at, name);
  return at;
}

fs::path GameFiles::resolveForWrite(std::string_view name) const {
  std::vector<std::string> parts = splitName(name);
  fs::path at = root_;
  for (size_t i = 0; i + 1 < parts.size(); ++i) {
    fs::path next = matchComponent(at, parts[i]);
    if (next.empty()) throw FatalError(ErrorKind::FileAccess, std::string(name), "folder not found");
    at = next;
  }
  checkInside(at, name);
  fs::path existing = matchComponent(at, parts.back());
  fs::path target = existing.empty() ? at / sys::pathOf(parts.back()) : existing;
  return target;
}

bool GameFiles::exists(std::string_view name) const {
  try {
    resolveExisting(name);
    return true;
  } catch (const FatalError&) {
    return false;
  }
}

int GameFiles::openForReading(std::string_view name) const {
  // The common case in few calls: every part named exactly and none a link,
  // in one call where the system offers it; else folders matched as
  // resolveExisting does and the last part opened as named when it is no
  // link. Anything else (another letter case, a link, a failure) takes the
  // full way, with its own errors.
  const std::vector<std::string> parts = splitName(name);
  fs::path exact = canonicalRoot_;
  for (const std::string& part : parts) exact /= sys::pathOf(part);
  if (const int fd = sys::openWithoutLinks(exact); fd >= 0) return fd;
  fs::path at = root_;
  bool plain = true;
  for (size_t i = 0; plain && i + 1 < parts.size(); ++i) {
    bool isLink = true;
    at = matchComponent(at, parts[i], &isLink);
    plain = !at.empty() && !isLink;
  }
  if (plain) {
    const int fd = sys::openForReading(at / sys::pathOf(parts.back()), false);
    if (fd >= 0) return fd;
  }
  // Links below the root were checked to stay inside: they may be followed.
  const fs::path path = resolveExisting(name);
  const int fd = sys::openForReading(path, true);
  if (fd < 0) throw FatalError(ErrorKind::FileAccess, std::string(name), sys::errorText(errno));
  return fd;
}

std::vector<uint8_t> GameFiles::readAll(std::string_view name, size_t limit) const {
  const int fd = openForReading(name);
  size_t size = 0;
  checkRegular(fd, name, limit, &size);
  // Read what fstat promised, and one byte more to see a file still growing.
  std::vector<uint8_t> bytes(std::min(size, limit) + 1);
  const size_t done = readInto(fd, name, bytes);
  if (done > limit)
    throw FatalError(ErrorKind::FileAccess, std::string(name), "more than the " + std::to_string(limit) + " bytes this file may hold");
  bytes.resize(done);
  readLog_->note(name, bytes);
  return bytes;
}

GameFiles::FileStart GameFiles::readStart(std::string_view name, size_t count, size_t limit) const {
  const int fd = openForReading(name);
  FileStart start;
  checkRegular(fd, name, limit, &start.size);
  start.bytes.resize(std::min(start.size, count));
  start.bytes.resize(readInto(fd, name, start.bytes));
  return start;
}

fs::path GameFiles::writeAtomically(std::string_view name, std::span<const uint8_t> bytes) const {
  const fs::path target = resolveForWrite(name);
  try {
    writeFileAtomically(target, bytes, SpecialTargets::Refuse);
  } catch (const WriteError& e) {
    throw FatalError(ErrorKind::FileAccess, std::string(name), e.what());
  }
  return target;
}

void GameFiles::writeTogether(const std::vector<std::pair<std::string, std::vector<uint8_t>>>& files) const {
  StagedWrites writes(SpecialTargets::Refuse);
  std::vector<fs::path> targets;
  for (const auto& [name, bytes] : files) {
    targets.push_back(resolveForWrite(name));
    try {
      writes.add(targets.back(), bytes);
    } catch (const WriteError& e) {
      throw FatalError(ErrorKind::FileAccess, name, e.what());
    }
  }
  try {
    writes.commit();
  } catch (const WriteError& e) {
    const auto failed = std::find(targets.begin(), targets.end(), e.target());
    throw FatalError(ErrorKind::FileAccess, failed == targets.end() ? std::string() : files[static_cast<size_t>(failed - targets.begin())].first, e.what());
  }
}

}  // namespace qm
