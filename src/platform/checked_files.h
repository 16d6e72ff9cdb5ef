#pragma once
// Game files read again and again during play (scripts, pictures), kept
// with the identity they were read under: while the file stays as it was, a
// read costs one system call (none while the file system's change count
// stands still); any change, a removal or an error reads it again the full
// way, so a read always gives what reading the file gives.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/file_changes.h"
#include "platform/file_identity.h"
#include "platform/game_files.h"

namespace qm {

using SharedBytes = std::shared_ptr<const std::vector<uint8_t>>;

class CheckedFiles {
 public:
  // `now` gives the real time in nanoseconds, `changeCount` the file
  // system's change count where it has one (tests give their own).
  explicit CheckedFiles(const GameFiles& files, std::function<int64_t()> now = realTimeNs,
                        std::function<std::optional<uint64_t>()> changeCount = fileSystemChangeCount);

  // The bytes of the game file `name`: the kept ones (the same pointer) while
  // its identity holds, else read by GameFiles::readAll with the same size
  // limit, throwing as it does.
  SharedBytes read(std::string_view name, size_t limit);

 private:
  struct Kept {
    std::filesystem::path path;  // every part as named: the entry an exact match reads
    FileIdentity identity;
    SharedBytes bytes;
    std::optional<uint64_t> heldAt;  // the change count when the bytes were last known to be the file's
    bool settled;                    // the identity can vouch for the bytes
  };
  SharedBytes readAndKeep(std::string_view name, size_t limit);

  const GameFiles* files_;
  std::function<int64_t()> now_;
  std::function<std::optional<uint64_t>()> changeCount_;
  std::map<std::string, Kept, std::less<>> kept_;
  size_t keptBytes_ = 0;
};

}  // namespace qm
