#include "files/stop_signals.h"

#include <atomic>
#include <csignal>
#include <initializer_list>

namespace qm {

namespace {

volatile std::sig_atomic_t stopSignal = 0;
// Read by the window's hold watch in a thread of its own: an atomic, which a
// handler may change as long as it needs no lock.
std::atomic<int> signalsSeen{0};
static_assert(std::atomic<int>::is_always_lock_free);
std::optional<EndReason> firstLostOutput;

extern "C" void noteStopSignal(int signal) {
  if (stopSignal == 0) stopSignal = signal;
  signalsSeen.fetch_add(1);
}

}  // namespace

void catchStopSignals() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  struct sigaction action {};
  action.sa_handler = noteStopSignal;
  sigemptyset(&action.sa_mask);
  // A blocking call the signal interrupts is simply restarted: the run ends
  // at its next sync point, which always comes within a frame.
  action.sa_flags = SA_RESTART;
  for (int signal : {SIGTERM, SIGINT, SIGHUP}) sigaction(signal, &action, nullptr);
  // A write to a reader that left fails with EPIPE instead.
  std::signal(SIGPIPE, SIG_IGN);
}

int pendingStopSignal() { return stopSignal; }

int stopSignalsSeen() { return signalsSeen; }

void noteLostOutput(EndReason reason) {
  if (!firstLostOutput) firstLostOutput = reason;
}

std::optional<EndReason> lostOutput() { return firstLostOutput; }

}  // namespace qm
