#include "platform/key_events.h"

#include <algorithm>

#include "core/virtual_clock.h"

namespace qm {

KeyEvents::KeyEvents(std::initializer_list<TimedKey> keys) {
  for (const TimedKey& k : keys) push_back(k);
}

KeyEvents::KeyEvents(const std::vector<TimedKey>& keys) {
  for (const TimedKey& k : keys) push_back(k);
}

// Times before 0 are due at once, as at 0; keys files hold at most 1e12 ms,
// 43 bits of units.
void KeyEvents::push_back(const TimedKey& key) { push_back(VirtualClock::unitsForMs(key.ms), key.byte); }

void KeyEvents::push_back(int64_t units, uint8_t byte) {
  packed_.push_back(static_cast<uint64_t>(std::max<int64_t>(0, units)) << 8 | byte);
}

}  // namespace qm
