#include "app/rewind.h"

#include <optional>

#include "harness/key_recorder.h"
#include "platform/platform.h"

namespace qm {

Rewind::Rewind(KeyRecorder* recorder, RewindRing ring)
    : recorder_(recorder), ring_(std::move(ring)), available_(!recorder || recorder->canTakeBack()) {}

PassBoundary Rewind::boundary(PassBoundary then) {
  return [this, then = std::move(then)](Game& g) {
    atBoundary(g);
    if (then) then(g);
  };
}

uint64_t Rewind::mark() const { return recorder_ ? recorder_->mark() : 0; }

void Rewind::atBoundary(Game& g) {
  Platform& platform = *g.run.platform;
  if (!platform.rewindHeld()) {
    toldUnavailable_ = false;
  } else if (!available_) {
    if (!toldUnavailable_) platform.showNotice("no rewind while the recording goes into a stream");
    toldUnavailable_ = true;
  } else if (!ring_.empty()) {
    goBack(g);
  }
  ring_.atBoundary(g, mark());
}

void Rewind::goBack(Game& g) {
  Platform& platform = *g.run.platform;
  std::optional<uint64_t> markThere;
  try {
    do {
      const RealKeyQueue::State held = platform.realKeyState();
      markThere = ring_.restoreNewest(g);
      platform.carryRealKeys(held);
      platform.showRewoundFrame();
    } while (platform.rewindHeld() && !ring_.empty());
    // At the oldest state kept the rewind stays until it is let go.
    while (platform.rewindHeld()) platform.showRewoundFrame();
  } catch (...) {
    // The run ends while rewinding (a closed window, a signal): its
    // recording ends at the state shown, as the run does.
    if (recorder_ && markThere) recorder_->takeBack(*markThere);
    throw;
  }
  if (recorder_) recorder_->takeBack(*markThere);
  // The state gone back to stays the newest: the next rewind starts there.
  ring_.keep(g, *markThere);
}

}  // namespace qm
