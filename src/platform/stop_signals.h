#pragma once
// SIGTERM, SIGINT and SIGHUP end a run at its next sync point, the way
// closing the window does: the dump, the statistics and the recording are
// still written and the display is restored.
namespace qm {

// Installs the handlers (once; later calls do nothing).
void catchStopSignals();
// The signal that asked the run to stop, or 0.
int pendingStopSignal();

}  // namespace qm
