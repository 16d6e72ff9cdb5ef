// The sync points: where the queued keys of the schedule, the real keys and
// the run limits reach the game, on the retrace wait and the keyboard polls.
#include "platform/platform.h"

#include "core/fatal_error.h"
#include "files/stop_signals.h"

namespace qm {

// An empty queue takes the whole container over, so its order is checked here; otherwise the
// copying overload appends key by key.
void Platform::queueKeys(KeyEvents&& keys) {
  if (queued_.empty()) {
    queued_ = std::move(keys);
    for (size_t i = 1; i < queued_.size(); ++i)
      if (queued_.units(i) < queued_.units(i - 1)) queuedSorted_ = false;
    delivered_.assign(queued_.size(), false);
    return;
  }
  queueKeys(static_cast<const KeyEvents&>(keys));
}

void Platform::queueKeys(const KeyEvents& keys) {
  for (size_t i = 0; i < keys.size(); ++i) {
    if (!queued_.empty() && keys.units(i) < queued_.units(queued_.size() - 1)) queuedSorted_ = false;
    queued_.push_back(keys.units(i), keys.byte(i));
    delivered_.push_back(false);
  }
}

bool Platform::keysPending() const { return nextQueued_ < queued_.size(); }

// The port holds the byte before the hook runs, so a hook that reads the port finds this one.
void Platform::deliverByte(uint8_t byte) {
  port_ = byte;
  if (observer_) observer_(clock_.ms(), byte);
  if (hook_) hook_();
}

void Platform::endOnStopSignal() {
  if (const int signal = pendingStopSignal()) throw ProgramEnd{EndReason::Signal, signal};
  if (const std::optional<EndReason> lost = lostOutput()) throw ProgramEnd{*lost};
}

void Platform::syncPoint() {
  endOnStopSignal();
  if (limits_.untilMs && clock_.ms() >= *limits_.untilMs) throw ProgramEnd{EndReason::Until};
  const int64_t now = clock_.units();
  // An unsorted queue is scanned to its end: with keys at 100, 300 and 200 and now at 250, the
  // first and third go out, and nextQueued_ stops at index 1, the key still due.
  for (size_t i = nextQueued_; i < queued_.size(); ++i) {
    if (delivered_[i]) continue;
    if (queued_.units(i) > now) {
      if (queuedSorted_) break;
      continue;
    }
    delivered_[i] = true;
    deliverByte(queued_.byte(i));
    lastProgressUnits_ = now;
  }
  while (nextQueued_ < queued_.size() && delivered_[nextQueued_]) ++nextQueued_;
  pumpEvents();
  // Real keys still waiting go to the game first; the pause is left to a later sync point that
  // finds none.
  if (realKeys_.empty()) waitWhileUnfocused();
  realBytes_.clear();
  realKeys_.take(portReadSinceSync_, realBytes_);
  portReadSinceSync_ = false;
  for (uint8_t byte : realBytes_) deliverByte(byte);
  if (!realBytes_.empty()) lastProgressUnits_ = now;
  checkStall(now);
}

void Platform::waitForRetrace() {
  presentFrame();
  paceFrame();
  framePaced();
  clock_.advanceToNextFrame();
  // Tested before the sync point, so keys that fall due at this last frame are not delivered.
  if (limits_.frames && clock_.frames() >= *limits_.frames) throw ProgramEnd{EndReason::Frames};
  // Under a frame limit each retrace counts as progress, so checkStall measures from here.
  if (limits_.frames) lastProgressUnits_ = clock_.units();
  syncPoint();
}

void Platform::pollKeyboard() {
  idlePoll();
  clock_.advanceOneMs();
  syncPoint();
  // Every poll is followed by a read of the port or of the key table.
  portReadSinceSync_ = true;
}

}  // namespace qm
