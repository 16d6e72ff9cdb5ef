#pragma once
// Key bytes to deliver at virtual times, packed in eight bytes each (the
// time in clock units and the byte) and kept in chunks, so that a long keys
// file costs less memory than its text and never a copy of it.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <initializer_list>
#include <vector>

namespace qm {

// A key byte to deliver once virtual time reaches `ms`.
struct TimedKey {
  double ms = 0;
  uint8_t byte = 0;
};

class KeyEvents {
 public:
  KeyEvents() = default;
  KeyEvents(std::initializer_list<TimedKey> keys);
  KeyEvents(const std::vector<TimedKey>& keys);  // NOLINT: a list of keys is a KeyEvents

  void push_back(const TimedKey& key);
  void push_back(int64_t units, uint8_t byte);
  size_t size() const { return packed_.size(); }
  bool empty() const { return packed_.empty(); }
  // The first clock unit at which event i is due, and its byte.
  int64_t units(size_t i) const { return static_cast<int64_t>(packed_[i] >> 8); }
  uint8_t byte(size_t i) const { return static_cast<uint8_t>(packed_[i] & 0xFF); }

 private:
  std::deque<uint64_t> packed_;
};

}  // namespace qm
