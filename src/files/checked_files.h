#pragma once
// Game files read again and again during play (scripts, pictures), kept
// with the identity they were read under: while the file stays as it was, a
// read costs one system call (none while the file system's change count
// stands still); any change, a removal or an error reads it again the full
// way. What the identity cannot see, a write that leaves it as it was
// (through a shared memory map, the file times untouched) or a folder on the
// way swapped for a link, the kept bytes are checked for by reading the file
// again the full way, its path checked as a fresh read checks it, once a
// second of the run's time: so a read gives what reading the file gives, or
// gave less than a second before.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/virtual_clock.h"
#include "files/file_changes.h"
#include "files/file_identity.h"
#include "files/game_files.h"

namespace qm {

using SharedBytes = std::shared_ptr<const std::vector<uint8_t>>;

class CheckedFiles {
 public:
  // `clock` is the run's time base, which paces the comparisons; `now` gives
  // the real time in nanoseconds (for the file clock), `changeCount` the file
  // system's change count where it has one (tests give their own).
  CheckedFiles(const GameFiles& files, const VirtualClock& clock, std::function<int64_t()> now = realTimeNs,
               std::function<std::optional<uint64_t>()> changeCount = fileSystemChangeCount);

  // The bytes of the game file `name`: the kept ones (the same pointer) while
  // its identity holds and they match the file, else read by
  // GameFiles::readAll with the same size limit, throwing as it does.
  SharedBytes read(std::string_view name, size_t limit);

  // How often kept bytes are compared with the file, in the run's time.
  static constexpr int64_t kComparisonUnits = VirtualClock::kUnitsPerSecond;

 private:
  struct Kept {
    std::filesystem::path path;  // every part as named: the entry an exact match reads
    FileIdentity identity;
    SharedBytes bytes;
    std::optional<uint64_t> heldAt;  // the change count when the bytes were last known to be the file's
    int64_t comparedAt;              // the run's time when they were last read from the file
    bool settled;                    // the identity can vouch for the bytes
  };
  bool stillHolds(Kept& kept) const;
  // `previous`: bytes kept before, given back instead when the file still holds them.
  SharedBytes readAndKeep(std::string_view name, size_t limit, const SharedBytes& previous);

  const GameFiles* files_;
  const VirtualClock* clock_;
  std::function<int64_t()> now_;
  std::function<std::optional<uint64_t>()> changeCount_;
  std::map<std::string, Kept, std::less<>> kept_;
  size_t keptBytes_ = 0;
};

}  // namespace qm
