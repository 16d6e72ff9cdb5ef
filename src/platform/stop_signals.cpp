#include "platform/stop_signals.h"

#include <csignal>
#include <initializer_list>

namespace qm {

namespace {

volatile std::sig_atomic_t stopSignal = 0;
volatile std::sig_atomic_t signalsSeen = 0;
std::optional<EndReason> firstLostOutput;

extern "C" void noteStopSignal(int signal) {
  if (stopSignal == 0) stopSignal = signal;
  signalsSeen = signalsSeen + 1;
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
