#pragma once
// The run's recent past for the rewind: the state between two passes kept
// every few passes, newest last, in a ring bounded in bytes. The oldest
// state makes room for a new one once the bound is reached.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <vector>

#include "core/game_state.h"

namespace qm {

class RewindRing {
 public:
  // The ring never holds more than this: a minute of play fits many times.
  static constexpr size_t kDefaultBudget = size_t{64} << 20;
  static constexpr uint64_t kDefaultEveryPasses = 64;

  explicit RewindRing(size_t budgetBytes = kDefaultBudget, uint64_t everyPasses = kDefaultEveryPasses)
      : budget_(budgetBytes), every_(everyPasses) {}

  // At a pass boundary: keeps the state when `every` passes have gone by
  // since the newest one (or the ring is empty). `mark` is what the caller
  // needs to take back to this point later (where its recording stood).
  void atBoundary(const GameState& g, uint64_t mark);
  // Keeps the state of `g` now, whatever the passes.
  void keep(const GameState& g, uint64_t mark);
  bool empty() const { return kept_.empty(); }
  size_t size() const { return kept_.size(); }
  // The bytes the ring holds, room reused for the next states included.
  size_t bytesHeld() const;
  // Puts the newest state back into `g` and its platform, takes it out of
  // the ring and returns its mark. The ring must not be empty.
  uint64_t restoreNewest(GameState& g);

 private:
  struct Kept {
    std::vector<uint8_t> bytes;
    uint64_t pass = 0;
    uint64_t mark = 0;
  };
  Kept& roomForNext();

  size_t budget_;
  uint64_t every_;
  std::deque<Kept> kept_;
  std::vector<std::vector<uint8_t>> spare_;  // room of states taken out, for the next ones
};

}  // namespace qm
