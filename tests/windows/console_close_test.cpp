// Closing the console a run was started from ends it the way a stop signal
// does, its dump and recording written. Windows tells a program so by
// starting a thread in it that runs its console handlers; the test does the
// same, as wine's console window does not.
#include <windows.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "support/child_process.h"
#include "support/minimal_game.h"
#include "support/temp_game.h"

namespace qm {
namespace {

using namespace std::chrono_literals;
using test::readText;

// What the system runs in a program for a console event.
bool sendConsoleEvent(pid_t processId, DWORD event) {
  const auto routine = reinterpret_cast<LPTHREAD_START_ROUTINE>(
      reinterpret_cast<void*>(::GetProcAddress(::GetModuleHandleW(L"kernelbase.dll"), "CtrlRoutine")));
  const HANDLE process = ::OpenProcess(PROCESS_ALL_ACCESS, FALSE, static_cast<DWORD>(processId));
  if (!routine || !process) return false;
  const HANDLE thread = ::CreateRemoteThread(process, nullptr, 0, routine,
                                             reinterpret_cast<void*>(static_cast<uintptr_t>(event)), 0, nullptr);
  if (thread) ::CloseHandle(thread);
  ::CloseHandle(process);
  return thread != nullptr;
}

TEST(WindowsConsoleClose, EndsTheRunWithItsDumpAndRecordingWritten) {
  test::TempGameDir game, work;
  test::writeMinimalGame(game);
  test::writeText(work.real("in.keys"), "10 down right\n30 up right\n");
  test::ChildProcess run({test::builtProgram(), "--headless", "--game-dir", game.path().string(), "--frames",
                          "1000000000", "--keys", work.real("in.keys").string(), "--record",
                          work.real("rec.keys").string(), "--dump-state", work.real("end.json").string()});
  // The recording is made after the handlers are in place.
  for (int i = 0; i < 300 && !std::filesystem::exists(work.real("rec.keys")); ++i) std::this_thread::sleep_for(50ms);
  std::this_thread::sleep_for(300ms);
  ASSERT_TRUE(sendConsoleEvent(run.pid(), CTRL_CLOSE_EVENT));
  ASSERT_EQ(run.wait(30s), 128 + 15) << run.output();
  EXPECT_NE(readText(work.real("end.json")).find("\"exit\":\"signal 15\""), std::string::npos);
  EXPECT_NE(readText(work.real("rec.keys")).find("# run ended (signal 15)"), std::string::npos);
}

}  // namespace
}  // namespace qm
