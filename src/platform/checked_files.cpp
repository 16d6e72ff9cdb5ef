#include "platform/checked_files.h"

namespace qm {

namespace {

// What is kept stays small against what a game folder may hold: beyond
// these, files are read the full way (or the kept ones let go).
constexpr size_t kMaxKeptFiles = 16;
constexpr size_t kMaxKeptBytes = 16 * 1024 * 1024;  // all kept files together

}  // namespace

CheckedFiles::CheckedFiles(const GameFiles& files, std::function<int64_t()> now)
    : files_(&files), now_(std::move(now)) {}

SharedBytes CheckedFiles::read(std::string_view name, size_t limit) {
  if (auto it = kept_.find(name); it != kept_.end()) {
    const std::optional<FileIdentity> now = fileIdentity(it->second.path);
    if (now && *now == it->second.identity && it->second.bytes->size() <= limit) return it->second.bytes;
    keptBytes_ -= it->second.bytes->size();
    kept_.erase(it);
  }
  return readAndKeep(name, limit);
}

SharedBytes CheckedFiles::readAndKeep(std::string_view name, size_t limit) {
  // The exact path is the one the full way opens whenever it exists: it
  // prefers every part named exactly. Found only by another letter case, a
  // file is not kept.
  std::filesystem::path path = files_->root();
  for (const std::string& part : GameFiles::splitName(name)) path /= part;
  const int64_t takenNs = now_();
  const std::optional<FileIdentity> before = fileIdentity(path);
  auto bytes = std::make_shared<const std::vector<uint8_t>>(files_->readAll(name, limit));
  // The same identity on both sides of the read: the bytes are that file's.
  const std::optional<FileIdentity> after = fileIdentity(path);
  if (before && after && *before == *after && static_cast<size_t>(before->size) == bytes->size() &&
      bytes->size() <= kMaxKeptBytes && settledBefore(*before, takenNs)) {
    if (kept_.size() >= kMaxKeptFiles || keptBytes_ + bytes->size() > kMaxKeptBytes) {
      kept_.clear();
      keptBytes_ = 0;
    }
    keptBytes_ += bytes->size();
    kept_.emplace(std::string(name), Kept{std::move(path), *before, bytes});
  }
  return bytes;
}

}  // namespace qm
