#include "platform/real_key_queue.h"

#include <algorithm>

#include "core/scan_codes.h"

namespace qm {

namespace {
constexpr uint8_t kAlt = static_cast<uint8_t>(kKeyAlt);
constexpr uint8_t kBreak = 0x80;
}  // namespace

void RealKeyQueue::press(uint8_t make) {
  make &= 0x7F;
  if (make == 0) return;
  // A repeat of a key whose last byte still waits adds nothing: a held key
  // cannot fill the queue while the game reads no keys.
  if (down_[make] && std::find(queue_.begin(), queue_.end(), make) != queue_.end()) return;
  down_[make] = true;
  queue_.push_back(make);
}

void RealKeyQueue::release(uint8_t make) {
  make &= 0x7F;
  if (make == 0 || !down_[make]) return;
  down_[make] = false;
  queue_.push_back(static_cast<uint8_t>(make | kBreak));
}

void RealKeyQueue::letGo(const std::array<int16_t, 128>& heldInGame) {
  // What waits here came from the keyboard of the run that was saved; the
  // releases go at once.
  queue_.clear();
  changedSinceRead_.fill(false);
  for (uint8_t make = 1; make < 128; ++make) {
    if (heldInGame[make] == 1) down_[make] = true;
    release(make);
  }
}

void RealKeyQueue::focusLost() {
  // An Alt press still queued is where the window system took the keys
  // away (Alt+Tab): it never reaches the game, nor does its release.
  auto alt = std::find(queue_.begin(), queue_.end(), kAlt);
  if (alt != queue_.end()) {
    queue_.erase(std::remove_if(alt, queue_.end(), [](uint8_t b) { return (b & 0x7F) == kAlt; }), queue_.end());
    down_[kAlt] = false;
  }
  for (uint8_t code = 1; code < 128; ++code)
    if (down_[code]) release(code);
}

void RealKeyQueue::carry(const State& held) {
  for (uint8_t code = 1; code < 128; ++code) {
    if (held.down[code] && !down_[code]) press(code);
    else if (!held.down[code] && down_[code]) release(code);
  }
}

void RealKeyQueue::take(bool readSinceLast, std::vector<uint8_t>& out) {
  if (readSinceLast) changedSinceRead_.fill(false);
  while (!queue_.empty()) {
    const uint8_t byte = queue_.front();
    const uint8_t key = byte & 0x7F;
    if (changedSinceRead_[key]) break;
    // An Alt press waits for whatever comes next (its release, another key,
    // a focus loss): the window system may still take it for itself.
    if (byte == kAlt && queue_.size() == 1) break;
    changedSinceRead_[key] = true;
    out.push_back(byte);
    queue_.pop_front();
  }
}

}  // namespace qm
