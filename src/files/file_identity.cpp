#include "files/file_identity.h"

#include <algorithm>
#include <chrono>

namespace qm {

namespace {

constexpr int64_t kNsPerSecond = 1000000000;

}  // namespace

bool settledBefore(const FileIdentity& id, int64_t takenNs) {
  const bool wholeSeconds = id.modifiedNs % kNsPerSecond == 0 && id.changedNs % kNsPerSecond == 0;
  const int64_t margin = wholeSeconds ? 2100000000 : 50000000;
  // A time in the future (a clock set back, a forged date) is never settled.
  return std::max(id.modifiedNs, id.changedNs) <= takenNs - margin;
}

int64_t realTimeNs() {
  using namespace std::chrono;
  return duration_cast<nanoseconds>(system_clock::now().time_since_epoch()).count();
}

}  // namespace qm
