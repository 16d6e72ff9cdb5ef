#include "files/stop_signals.h"

#include <atomic>
#include <csignal>

namespace qm {

namespace {

volatile std::sig_atomic_t stopSignal = 0;
// Read by the window's hold watch in a thread of its own: an atomic, which a
// handler may change as long as it needs no lock.
std::atomic<int> signalsSeen{0};
static_assert(std::atomic<int>::is_always_lock_free);
std::optional<EndReason> firstLostOutput;

}  // namespace

void noteStopSignal(int signal) {
  if (stopSignal == 0) stopSignal = signal;
  signalsSeen.fetch_add(1);
}

int pendingStopSignal() { return stopSignal; }

int stopSignalsSeen() { return signalsSeen; }

void noteLostOutput(EndReason reason) {
  if (!firstLostOutput) firstLostOutput = reason;
}

std::optional<EndReason> lostOutput() { return firstLostOutput; }

}  // namespace qm
