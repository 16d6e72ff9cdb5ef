#pragma once
// Asking a running program to stop as the system does, or ending it: a
// signal on POSIX; on Windows the console event its handlers take for that
// signal (Ctrl+Break for SIGINT, the console closing for SIGTERM), through
// the thread Windows starts in a program for one.
#include <sys/types.h>

#include <csignal>

namespace qm::test {

// False when it could not be sent (or the system has no such event).
bool sendStopSignal(pid_t pid, int signal);
// Ends it at once, giving it no chance to write anything more (SIGKILL).
bool killProcess(pid_t pid);

}  // namespace qm::test
