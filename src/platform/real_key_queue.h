#pragma once
// Key bytes from a real keyboard (or a gamepad standing in for one) on their
// way to the keyboard port. A person's tap can be shorter than a pass of the
// game, so each key makes at most one transition per read of the port: a
// release whose press no read has seen yet waits, and every byte behind it
// keeps its place. Shared by every platform with real keys.
#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <vector>

namespace qm {

class RealKeyQueue {
 public:
  // A make code 1..127 went down (again, when the key repeats).
  void press(uint8_t make);
  // The key came up; nothing happens unless it is down.
  void release(uint8_t make);
  // The window lost the focus: every key still down is released, and an
  // Alt press no read has seen is dropped with its release (Alt+Tab).
  void focusLost();
  // The bytes deliverable now, in order. `readSinceLast` tells whether the
  // game read the port (or the key table) since the previous call.
  void take(bool readSinceLast, std::vector<uint8_t>& out);
  bool empty() const { return queue_.empty(); }
  size_t size() const { return queue_.size(); }

  // A state was loaded to play on from: what waits is dropped, and every key
  // held here or in `heldInGame` (the game's key table) is released.
  void letGo(const std::array<int16_t, 128>& heldInGame);

  // Everything the queue holds, as a saved state keeps it.
  struct State {
    std::vector<uint8_t> queue;
    std::array<bool, 128> down{};
    std::array<bool, 128> changedSinceRead{};
  };
  State state() const { return {{queue_.begin(), queue_.end()}, down_, changedSinceRead_}; }
  void restore(const State& state) {
    queue_.assign(state.queue.begin(), state.queue.end());
    down_ = state.down;
    changedSinceRead_ = state.changedSinceRead;
  }
  // Presses and releases what differs from the keys `held` has down.
  void carry(const State& held);

 private:
  std::deque<uint8_t> queue_;
  std::array<bool, 128> down_{};        // pressed and not yet released, as queued
  std::array<bool, 128> changedSinceRead_{};  // made a transition since the last read
};

}  // namespace qm
