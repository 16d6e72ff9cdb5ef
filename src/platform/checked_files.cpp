#include "platform/checked_files.h"

namespace qm {

namespace {

// What is kept stays small against what a game folder may hold: beyond
// these, files are read the full way (or the kept ones let go).
constexpr size_t kMaxKeptFiles = 16;
constexpr size_t kMaxKeptBytes = 16 * 1024 * 1024;  // all kept files together

// The folders on the way to the last of `parts`, below `root`; nothing
// unless each is a folder itself. A link among them is followed by a fresh
// read only after the check that it stays inside the game folder.
std::optional<std::vector<std::pair<std::filesystem::path, FolderIdentity>>> foldersOnTheWay(
    std::filesystem::path at, const std::vector<std::string>& parts) {
  std::vector<std::pair<std::filesystem::path, FolderIdentity>> folders;
  for (size_t i = 0; i + 1 < parts.size(); ++i) {
    at /= parts[i];
    const std::optional<FolderIdentity> id = folderIdentity(at);
    if (!id) return std::nullopt;
    folders.emplace_back(at, *id);
  }
  return folders;
}

}  // namespace

CheckedFiles::CheckedFiles(const GameFiles& files, const VirtualClock& clock, std::function<int64_t()> now,
                           std::function<std::optional<uint64_t>()> changeCount)
    : files_(&files), clock_(&clock), now_(std::move(now)), changeCount_(std::move(changeCount)) {}

bool CheckedFiles::stillHolds(Kept& kept) const {
  // Nothing changed since the bytes were known to be the file's.
  const std::optional<uint64_t> changes = changeCount_();
  if (changes && changes == kept.heldAt) return true;
  if (!kept.settled) return false;
  for (const auto& [path, id] : kept.folders)
    if (folderIdentity(path) != id) return false;
  if (fileIdentity(kept.path) != kept.identity) return false;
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
  const std::vector<std::string> parts = GameFiles::splitName(name);
  std::filesystem::path path = files_->root();
  for (const std::string& part : parts) path /= part;
  const int64_t takenNs = now_();
  const std::optional<uint64_t> changes = changeCount_();
  auto folders = foldersOnTheWay(files_->root(), parts);
  const std::optional<FileIdentity> before = fileIdentity(path);
  SharedBytes bytes = std::make_shared<const std::vector<uint8_t>>(files_->readAll(name, limit));
  if (previous && *previous == *bytes) bytes = previous;
  // The same identity on both sides of the read: the bytes are that file's.
  const std::optional<FileIdentity> after = fileIdentity(path);
  const bool settled = before && settledBefore(*before, takenNs);
  // A file changed too lately for its identity to vouch for it is kept only
  // while the change count stands still.
  if (folders && folders == foldersOnTheWay(files_->root(), parts) && before && after && *before == *after &&
      static_cast<size_t>(before->size) == bytes->size() && bytes->size() <= kMaxKeptBytes && (settled || changes)) {
    if (kept_.size() >= kMaxKeptFiles || keptBytes_ + bytes->size() > kMaxKeptBytes) {
      kept_.clear();
      keptBytes_ = 0;
    }
    keptBytes_ += bytes->size();
    kept_.emplace(std::string(name),
                  Kept{std::move(path), std::move(*folders), *before, bytes, changes, clock_->units(), settled});
  }
  return bytes;
}

}  // namespace qm
