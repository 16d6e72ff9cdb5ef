#include "files/stop_signals.h"

#include <windows.h>

#include <csignal>

namespace qm {

namespace {

// How long the console's closing waits for the run to write its outputs;
// Windows ends the program itself some seconds later.
constexpr DWORD kCloseWaitMs = 4500;

BOOL WINAPI handleConsoleEvent(DWORD event) {
  const bool interrupt = event == CTRL_C_EVENT || event == CTRL_BREAK_EVENT;
  noteStopSignal(interrupt ? SIGINT : SIGTERM);
  // The program ends once this returns: the run gets its time to end at its next sync point.
  if (!interrupt) ::Sleep(kCloseWaitMs);
  return TRUE;
}

}  // namespace

void catchStopSignals() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  ::SetConsoleCtrlHandler(handleConsoleEvent, TRUE);
}

}  // namespace qm
