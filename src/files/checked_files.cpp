#include "files/checked_files.h"

#include "files/system_calls.h"

namespace qm {

namespace {

// What is kept stays small against what a game folder may hold: beyond
// these, files are read the full way (or the kept ones let go).
constexpr size_t kMaxKeptFiles = 16;
constexpr size_t kMaxKeptBytes = 16 * 1024 * 1024;  // all kept files together

}  // namespace

CheckedFiles::CheckedFiles(const GameFiles& files, const VirtualClock& clock, std::function<int64_t()> now,
                           std::function<std::optional<uint64_t>()> changeCount)
    : files_(&files), clock_(&clock), now_(std::move(now)), changeCount_(std::move(changeCount)) {}

bool CheckedFiles::stillHolds(Kept& kept) const {
  // Nothing changed since the bytes were known to be the file's.
  const std::optional<uint64_t> changes = changeCount_();
  if (changes && changes == kept.heldAt) return true;
  if (!kept.settled || fileIdentity(kept.path) != kept.identity) return false;
  kept.heldAt = changes;
  return true;
}

SharedBytes CheckedFiles::read(std::string_view name, size_t limit) {
  SharedBytes previous;
  if (auto it = kept_.find(name); it != kept_.end()) {
    Kept& kept = it->second;
    const bool due = clock_->units() - kept.comparedAt >= kComparisonUnits;
    if (kept.bytes->size() <= limit) {
      if (!due && stillHolds(kept)) return kept.bytes;
      if (due) previous = kept.bytes;
    }
    keptBytes_ -= kept.bytes->size();
    kept_.erase(it);
  }
  return readAndKeep(name, limit, previous);
}

SharedBytes CheckedFiles::readAndKeep(std::string_view name, size_t limit, const SharedBytes& previous) {
  // The exact path is the one the full way opens whenever it exists: it
  // prefers every part named exactly. Found only by another letter case, a
  // file is not kept.
  std::filesystem::path path = files_->root();
  for (const std::string& part : GameFiles::splitName(name)) path /= sys::pathOf(part);
  const int64_t takenNs = now_();
  const std::optional<uint64_t> changes = changeCount_();
  const std::optional<FileIdentity> before = fileIdentity(path);
  SharedBytes bytes = std::make_shared<const std::vector<uint8_t>>(files_->readAll(name, limit));
  if (previous && *previous == *bytes) bytes = previous;
  // The same identity on both sides of the read: the bytes are that file's.
  const std::optional<FileIdentity> after = fileIdentity(path);
  const bool settled = before && settledBefore(*before, takenNs);
  // A file changed too lately for its identity to vouch for it is kept only
  // while the change count stands still.
  if (before && after && *before == *after && static_cast<size_t>(before->size) == bytes->size() &&
      bytes->size() <= kMaxKeptBytes && (settled || changes)) {
    if (kept_.size() >= kMaxKeptFiles || keptBytes_ + bytes->size() > kMaxKeptBytes) {
      kept_.clear();
      keptBytes_ = 0;
    }
    keptBytes_ += bytes->size();
    kept_.emplace(std::string(name), Kept{std::move(path), *before, bytes, changes, clock_->units(), settled});
  }
  return bytes;
}

}  // namespace qm
