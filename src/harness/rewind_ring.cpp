#include "harness/rewind_ring.h"

#include <stdexcept>

#include "harness/save_state.h"

namespace qm {

void RewindRing::atBoundary(const GameState& g, uint64_t mark) {
  if (!kept_.empty() && g.passesCompleted - kept_.back().pass < every_) return;
  keep(g, mark);
}

void RewindRing::keep(const GameState& g, uint64_t mark) {
  Kept& next = roomForNext();
  keepStateInto(g, next.bytes);
  // The first state grew as vectors do: the budget counts what is held.
  if (next.bytes.capacity() - next.bytes.size() > next.bytes.size() / 8) next.bytes.shrink_to_fit();
  next.pass = g.passesCompleted;
  next.mark = mark;
  // A state larger than the whole budget leaves the ring with that one alone.
  while (kept_.size() > 1 && bytesHeld() > budget_) {
    spare_.clear();  // over the bound: no room is kept aside either
    kept_.pop_front();
  }
}

RewindRing::Kept& RewindRing::roomForNext() {
  Kept next;
  if (!spare_.empty()) {
    next.bytes = std::move(spare_.back());
    spare_.pop_back();
  } else if (!kept_.empty() && bytesHeld() + kept_.back().bytes.capacity() > budget_) {
    // Full: the oldest state's room holds the newest.
    next.bytes = std::move(kept_.front().bytes);
    kept_.pop_front();
  } else if (!kept_.empty()) {
    next.bytes.reserve(kept_.back().bytes.size());  // not the doubling of a growing vector
  }
  kept_.push_back(std::move(next));
  return kept_.back();
}

size_t RewindRing::bytesHeld() const {
  size_t bytes = 0;
  for (const Kept& k : kept_) bytes += k.bytes.capacity();
  for (const std::vector<uint8_t>& s : spare_) bytes += s.capacity();
  return bytes;
}

uint64_t RewindRing::restoreNewest(GameState& g) {
  if (kept_.empty()) throw std::logic_error("nothing to rewind to");
  Kept newest = std::move(kept_.back());
  kept_.pop_back();
  sealState(newest.bytes);
  restoreSavedRun(g, readSaveState(newest.bytes));
  spare_.push_back(std::move(newest.bytes));
  return newest.mark;
}

}  // namespace qm
