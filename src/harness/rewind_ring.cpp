#include "harness/rewind_ring.h"

#include <stdexcept>

namespace qm {

namespace {

size_t heapBytes(const std::string& s) { return s.capacity() > 15 ? s.capacity() + 1 : 0; }

// The memory a kept state takes: its tables, and what its texts, sets and
// queues hold on the heap (a map or set entry at its node's size besides).
size_t bytesOf(const Game& g, const PlatformSnapshot& p) {
  constexpr size_t kNode = 64;
  size_t bytes = sizeof(Game) + sizeof(PlatformSnapshot) + p.realKeys.queue.capacity();
  for (const std::string& s : g.glyphChars) bytes += heapBytes(s);
  for (const std::string& s : g.statusMenu) bytes += heapBytes(s);
  for (const ScriptFileSlot& f : g.scriptFiles) bytes += heapBytes(f.name);
  bytes += heapBytes(g.scriptName) + heapBytes(g.mainScriptName) + heapBytes(g.versionText);
  for (const std::string& s : g.run.reportedScriptProblems) bytes += kNode + heapBytes(s);
  bytes += g.run.preparedScripts.size() * kNode;
  return bytes;
}

}  // namespace

void RewindRing::atBoundary(const Game& g, uint64_t mark) {
  if (!kept_.empty() && g.run.passesCompleted - kept_.back().state->run.passesCompleted < every_) return;
  keep(g, mark);
}

void RewindRing::keep(const Game& g, uint64_t mark) {
  Kept next = roomForNext();
  // The prepared scripts are shared, never changed: the copy costs little.
  *next.state = g;
  next.state->run.worldPicture.reset();  // the live run's, which it goes on changing
  next.platform = g.run.platform->snapshot();
  next.mark = mark;
  bytesHeld_ -= next.bytes;
  next.bytes = bytesOf(*next.state, next.platform);
  bytesHeld_ += next.bytes;
  kept_.push_back(std::move(next));
  // A state larger than the whole budget leaves the ring with that one alone.
  while (kept_.size() > 1 && bytesHeld_ > budget_) {
    bytesHeld_ -= kept_.front().bytes;
    kept_.pop_front();
  }
  if (bytesHeld_ > budget_) {
    for (const Kept& s : spare_) bytesHeld_ -= s.bytes;
    spare_.clear();
  }
}

RewindRing::Kept RewindRing::roomForNext() {
  if (!spare_.empty()) {
    Kept room = std::move(spare_.back());
    spare_.pop_back();
    return room;
  }
  if (!kept_.empty() && bytesHeld_ + kept_.back().bytes > budget_) {
    // Full: the oldest state's room holds the newest.
    Kept room = std::move(kept_.front());
    kept_.pop_front();
    return room;
  }
  Kept room;
  room.state = std::make_unique<Game>();
  return room;
}

uint64_t RewindRing::restoreNewest(Game& g) {
  if (kept_.empty()) throw std::logic_error("nothing to rewind to");
  Kept newest = std::move(kept_.back());
  kept_.pop_back();
  // The kept run's counts and caches come back; this run's platform and trace stay.
  Platform* const platform = g.run.platform;
  ScriptTrace* const trace = g.run.scriptTrace;
  g = *newest.state;
  g.run.platform = platform;
  g.run.scriptTrace = trace;
  platform->restore(newest.platform);
  const uint64_t mark = newest.mark;
  spare_.push_back(std::move(newest));
  return mark;
}

}  // namespace qm
