#include "support/ended_process.h"

#include <windows.h>

#include <gtest/gtest.h>

namespace qm::test {

// This program started suspended and ended at once, before it runs a line.
// Its handle stays open, so that the system gives the id to no other
// process while the tests run.
pid_t endedProcess() {
  wchar_t self[MAX_PATH] = {};
  EXPECT_NE(::GetModuleFileNameW(nullptr, self, MAX_PATH), 0u);
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION started{};
  if (!::CreateProcessW(self, nullptr, nullptr, nullptr, FALSE, CREATE_SUSPENDED, nullptr, nullptr, &startup,
                        &started)) {
    ADD_FAILURE() << "cannot start a process (error " << ::GetLastError() << ")";
    return -1;
  }
  ::TerminateProcess(started.hProcess, 0);
  ::WaitForSingleObject(started.hProcess, INFINITE);
  ::CloseHandle(started.hThread);
  return static_cast<pid_t>(started.dwProcessId);
}

}  // namespace qm::test
