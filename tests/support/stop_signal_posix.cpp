/*
 * Sends signals with kill, whose zero result means that the signal was sent, not that the process
 * has ended.
 */
#include "support/stop_signal.h"

namespace qm::test {

bool sendStopSignal(pid_t pid, int signal) { return ::kill(pid, signal) == 0; }

bool killProcess(pid_t pid) { return ::kill(pid, SIGKILL) == 0; }

}  // namespace qm::test
