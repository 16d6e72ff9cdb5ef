#pragma once
// SIGTERM, SIGINT and SIGHUP end a run at its next sync point, the way
// closing the window does: the dump, the statistics and the recording are
// still written and the display is restored. So does a stream output (a
// pipe, FIFO or device) whose reader closed it or stopped reading: SIGPIPE
// is ignored, so that such a reader never takes the other outputs with it.
#include <optional>

#include "core/fatal_error.h"

namespace qm {

// Installs the handlers (once; later calls do nothing): stop_signals_posix.cpp,
// and on Windows Ctrl+C, Ctrl+Break and the console closing
// (stop_signals_windows.cpp).
void catchStopSignals();
// What a handler calls; safe inside a signal handler.
void noteStopSignal(int signal);
// The signal that asked the run to stop, or 0.
int pendingStopSignal();
// How many stop signals came so far: a wait can tell that one came since it began.
int stopSignalsSeen();

// A stream output was lost (EndReason::OutputClosed or OutputStalled); the first one is kept.
void noteLostOutput(EndReason reason);
std::optional<EndReason> lostOutput();

}  // namespace qm
