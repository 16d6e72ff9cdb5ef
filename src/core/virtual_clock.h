#pragma once
// The run's time base, the one place where time is converted. Virtual time
// advances only at sync points: a retrace wait moves it to the next frame
// boundary (frame k begins at k * 1000 / 70 ms), every other keyboard poll
// moves it on by 1 ms. Kept in sevenths of a millisecond so both steps are
// exact integers.
#include <cmath>
#include <cstdint>

namespace qm {

class VirtualClock {
 public:
  static constexpr int64_t kUnitsPerMs = 7;
  static constexpr int64_t kUnitsPerFrame = 100;  // 1000 / 70 ms
  static constexpr int kFramesPerSecond = 70;
  static constexpr int64_t kUnitsPerSecond = 1000 * kUnitsPerMs;

  int64_t units() const { return units_; }
  double ms() const { return static_cast<double>(units_) / kUnitsPerMs; }
  uint64_t frames() const { return frames_; }

  void advanceToNextFrame() {
    units_ = (units_ / kUnitsPerFrame + 1) * kUnitsPerFrame;
    ++frames_;
  }
  void advanceOneMs() { units_ += kUnitsPerMs; }
  // Where a saved state left the clock.
  void restore(int64_t units, uint64_t frames) {
    units_ = units;
    frames_ = frames;
  }

  // The first unit count at which an event stamped `ms` has been reached.
  static int64_t unitsForMs(double ms) { return static_cast<int64_t>(std::ceil(ms * kUnitsPerMs - 1e-9)); }

 private:
  int64_t units_ = 0;
  uint64_t frames_ = 0;
};

}  // namespace qm
