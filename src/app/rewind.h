#pragma once
// The window's rewind: while the player holds its key, the run goes back
// through the states the ring kept, one shown frame each; let go, it plays
// on from the one shown. Only between two passes of the main loop: held
// during a clip, a picture or the status screen, it waits for the loop. A
// recording takes back what it held past the state gone back to, so it
// holds the run as played.
#include <cstdint>

#include "app/main_loop.h"
#include "harness/rewind_ring.h"

namespace qm {

class KeyRecorder;

class Rewind {
 public:
  // `recorder` may be null; one that cannot take back (a stream) leaves the rewind off.
  explicit Rewind(KeyRecorder* recorder, RewindRing ring = RewindRing());
  // What the main loop calls between passes: the rewind, then `then`.
  PassBoundary boundary(PassBoundary then);
  void atBoundary(Game& g);
  const RewindRing& ring() const { return ring_; }

 private:
  void goBack(Game& g);
  uint64_t mark() const;

  KeyRecorder* recorder_;
  RewindRing ring_;
  bool available_;
  bool toldUnavailable_ = false;
};

}  // namespace qm
