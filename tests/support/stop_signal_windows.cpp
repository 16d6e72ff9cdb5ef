/*
 * Stops another process by starting a thread in it that runs CtrlRoutine with the console event as
 * its argument, or ends it outright with TerminateProcess.
 */
#include "support/stop_signal.h"

#include <windows.h>

#include <cstdint>

namespace qm::test {

bool sendStopSignal(pid_t pid, int signal) {
  // Just these two signals have a console event here; for others nothing is sent.
  if (signal != SIGINT && signal != SIGTERM) return false;
  // Ctrl+Break, which no program can have turned off as it can Ctrl+C.
  const DWORD event = signal == SIGINT ? CTRL_BREAK_EVENT : CTRL_CLOSE_EVENT;
  // The address is looked up in this process but used in the other one, which relies on Windows
  // loading its system libraries at the same address in both.
  const auto routine = reinterpret_cast<LPTHREAD_START_ROUTINE>(
      reinterpret_cast<void*>(::GetProcAddress(::GetModuleHandleW(L"kernelbase.dll"), "CtrlRoutine")));
  const HANDLE process = ::OpenProcess(PROCESS_ALL_ACCESS, FALSE, static_cast<DWORD>(pid));
  if (!routine || !process) return false;
  const HANDLE thread = ::CreateRemoteThread(process, nullptr, 0, routine,
                                             reinterpret_cast<void*>(static_cast<uintptr_t>(event)), 0, nullptr);
  if (thread) ::CloseHandle(thread);
  ::CloseHandle(process);
  // True means that the thread was started, not that the program has taken the event or ended.
  return thread != nullptr;
}

bool killProcess(pid_t pid) {
  const HANDLE process = ::OpenProcess(PROCESS_TERMINATE, FALSE, static_cast<DWORD>(pid));
  if (!process) return false;
  const bool ended = ::TerminateProcess(process, 137);
  ::CloseHandle(process);
  return ended;
}

}  // namespace qm::test
