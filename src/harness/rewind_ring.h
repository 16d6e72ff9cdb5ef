#pragma once
// The run's recent past for the rewind: the state between two passes kept
// every few passes, newest last, in a ring bounded in bytes. The oldest
// state makes room for a new one once the bound is reached. A state is kept
// as a copy of the game state and the platform's snapshot, not as saved
// bytes: the copy costs a fraction of the saved form, and stays in memory.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

#include "core/run_context.h"
#include "platform/platform.h"

namespace qm {

class RewindRing {
 public:
  // The ring never holds more than this: four minutes of play at 70 passes a second.
  static constexpr size_t kDefaultBudget = size_t{64} << 20;
  // A kept state costs about 25 passes' worth of copying into cold memory:
  // every 96th keeps that under a tenth of a pass.
  static constexpr uint64_t kDefaultEveryPasses = 96;

  explicit RewindRing(size_t budgetBytes = kDefaultBudget, uint64_t everyPasses = kDefaultEveryPasses)
      : budget_(budgetBytes), every_(everyPasses) {}

  // At a pass boundary: keeps the state when `every` passes have gone by
  // since the newest one (or the ring is empty). `mark` is what the caller
  // needs to take back to this point later (where its recording stood).
  void atBoundary(const Game& g, uint64_t mark);
  // Keeps the state of `g` now, whatever the passes.
  void keep(const Game& g, uint64_t mark);
  bool empty() const { return kept_.empty(); }
  size_t size() const { return kept_.size(); }
  // The bytes the ring holds, room kept for the next states included.
  size_t bytesHeld() const { return bytesHeld_; }
  size_t budget() const { return budget_; }
  // Puts the newest state back into `g` and its platform, takes it out of
  // the ring and returns its mark. The ring must not be empty.
  uint64_t restoreNewest(Game& g);

 private:
  struct Kept {
    std::unique_ptr<Game> state;
    PlatformSnapshot platform;
    uint64_t mark = 0;
    size_t bytes = 0;  // what it holds, as counted against the budget
  };
  Kept roomForNext();

  size_t budget_;
  uint64_t every_;
  size_t bytesHeld_ = 0;
  std::deque<Kept> kept_;
  std::vector<Kept> spare_;  // room of states taken out, for the next ones
};

}  // namespace qm
