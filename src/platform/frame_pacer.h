#pragma once
// Real-time pacing of a window's frames: 70 a second, four times as many in
// fast-forward (shown once per display refresh), never racing to catch up
// after falling behind or after a pause. The clock and the sleep are given,
// so the pacing can be checked without waiting.
#include <chrono>
#include <functional>

namespace qm {

class FramePacer {
 public:
  using Clock = std::chrono::steady_clock;
  using Now = std::function<Clock::time_point()>;
  using SleepUntil = std::function<void(Clock::time_point)>;
  static constexpr int kFastForwardSpeed = 4;

  FramePacer(Now now, SleepUntil sleepUntil);
  // The real steady clock and a real sleep.
  FramePacer();

  // Sleeps until the next frame is due.
  void waitForFrame();
  // Frames start again from now (after a pause, or when the window opens).
  void restart();

  void setFastForward(bool on) { fastForward_ = on; }
  bool fastForward() const { return fastForward_; }
  // The display's refresh interval, the fastest a frame is shown in fast-forward.
  void setRefresh(Clock::duration refresh) { refresh_ = refresh; }
  // Whether a frame drawn now would be seen: always, but in fast-forward at
  // most once per refresh. `shown` records that it was.
  bool presentDue() const;
  void shown() { lastShown_ = now_(); }
  // Whether a keyboard loop without retrace waits should show the screen.
  bool frameTimeSinceShown() const { return now_() - lastShown_ >= frameTime(false); }

  Clock::duration frameTime(bool fast) const;

 private:
  Now now_;
  SleepUntil sleepUntil_;
  Clock::time_point nextFrame_;
  Clock::time_point lastShown_{};
  Clock::duration refresh_ = std::chrono::microseconds(16667);
  bool fastForward_ = false;
};

}  // namespace qm
