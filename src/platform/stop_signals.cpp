#include "platform/stop_signals.h"

#include <csignal>
#include <initializer_list>

namespace qm {

namespace {

volatile std::sig_atomic_t stopSignal = 0;

extern "C" void noteStopSignal(int signal) {
  if (stopSignal == 0) stopSignal = signal;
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
}

int pendingStopSignal() { return stopSignal; }

}  // namespace qm
