#include "files/stop_signals.h"

#include <csignal>
#include <initializer_list>

namespace qm {

namespace {

extern "C" void handleStopSignal(int signal) { noteStopSignal(signal); }

}  // namespace

void catchStopSignals() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  struct sigaction action {};
  action.sa_handler = handleStopSignal;
  sigemptyset(&action.sa_mask);
  // A blocking call the signal interrupts is simply restarted: the run ends
  // at its next sync point, which always comes within a frame.
  action.sa_flags = SA_RESTART;
  for (int signal : {SIGTERM, SIGINT, SIGHUP}) sigaction(signal, &action, nullptr);
  // A write to a reader that left fails with EPIPE instead.
  std::signal(SIGPIPE, SIG_IGN);
}

}  // namespace qm
