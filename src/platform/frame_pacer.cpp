/*
 * Keeps an absolute deadline for the next frame and moves it on by one step per wait, so time
 * spent drawing shortens the sleep instead of adding to it.
 */
#include "platform/frame_pacer.h"

#include <thread>

#include "core/virtual_clock.h"

namespace qm {

FramePacer::FramePacer(Now now, SleepUntil sleepUntil)
    : now_(std::move(now)), sleepUntil_(std::move(sleepUntil)), nextFrame_(now_()) {}

FramePacer::FramePacer()
    : FramePacer([] { return Clock::now(); }, [](Clock::time_point t) { std::this_thread::sleep_until(t); }) {}

FramePacer::Clock::duration FramePacer::frameTime(bool fast) const {
  const auto normal = std::chrono::nanoseconds(1'000'000'000 / VirtualClock::kFramesPerSecond);
  return fast ? normal / kFastForwardSpeed : normal;
}

void FramePacer::waitForFrame() {
  const Clock::duration step = frameTime(fastForward_);
  const Clock::time_point now = now_();
  // With a 14 ms step, a deadline 10 ms past is kept and skips the sleep; one 20 ms past becomes
  // now.
  if (nextFrame_ < now - step) nextFrame_ = now;  // fell behind: do not race to catch up
  if (nextFrame_ > now) sleepUntil_(nextFrame_);
  nextFrame_ += step;
}

void FramePacer::restart() { nextFrame_ = now_(); }

bool FramePacer::presentDue() const { return !fastForward_ || now_() - lastShown_ >= refresh_; }

}  // namespace qm
