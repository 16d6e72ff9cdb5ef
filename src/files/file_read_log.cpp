#include "files/file_read_log.h"

#include "core/content_hash.h"
#include "core/lower_case.h"

namespace qm {

namespace {

// The key a name is logged under: lower-cased, "/" turned into "\".
std::string loggedFileName(std::string_view name) {
  std::string key = lowerCased(name);
  for (char& c : key)
    if (c == '/') c = '\\';
  return key;
}

}  // namespace

void FileReadLog::note(std::string_view name, std::span<const uint8_t> bytes) {
  std::string key = loggedFileName(name);
  auto found = files_.find(key);
  if (found == files_.end() && files_.size() >= kMostFiles) return;
  files_[std::move(key)] = {bytes.size(), contentHash(bytes)};
}

}  // namespace qm
