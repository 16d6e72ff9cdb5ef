/*
 * Starts a child through startWindowsProcess and follows it by its process handle, not its id.
 * running() and wait() both ask waitForWindowsProcess and keep the exit code in status_, which
 * then answers later calls. The handle stays open until the destructor, since the waits need it.
 */
#include "support/child_process.h"

#include <windows.h>

#include <cstdlib>
#include <sstream>

#include "support/windows_process.h"

namespace qm::test {

namespace fs = std::filesystem;

ChildProcess::ChildProcess(const std::vector<std::string>& argv, const std::map<std::string, std::string>& env) {
  static int counter = 0;
  outputFile_ = fs::temp_directory_path() / ("quillmarsh-child-" + std::to_string(::GetCurrentProcessId()) + "-" +
                                             std::to_string(++counter) + ".out");
  const StartedProcess started = startWindowsProcess(argv, env, outputFile_, outputFile_);
  handle_ = started.process;
  pid_ = started.id;
}

ChildProcess::~ChildProcess() {
  // A limit of zero ends a child that still runs at once, with no polite request first.
  if (running()) wait(std::chrono::milliseconds(0));
  if (handle_) ::CloseHandle(handle_);
  std::error_code ec;
  fs::remove(outputFile_, ec);
}

bool ChildProcess::running() {
  if (status_ || !handle_) return false;
  // A wait of zero only looks: an empty result means the child has not ended yet.
  status_ = waitForWindowsProcess(handle_, 0);
  return !status_;
}

std::optional<int> ChildProcess::wait(std::chrono::milliseconds limit) {
  if (status_ || !handle_) return status_;
  status_ = waitForWindowsProcess(handle_, static_cast<unsigned long>(limit.count()));
  if (status_) return status_;
  ::TerminateProcess(handle_, 137);
  // TerminateProcess only asks for the end, so this waits until it has happened; the code 137
  // matches a SIGKILL on POSIX.
  status_ = waitForWindowsProcess(handle_, INFINITE);
  return std::nullopt;
}

std::string builtProgram(const std::string& name) { return std::string(QM_BINARY_DIR) + "/" + name + ".exe"; }

bool onPath(const std::string& program) {
  const char* path = std::getenv("PATH");
  if (!path) return false;
  std::istringstream dirs(path);
  std::string dir;
  while (std::getline(dirs, dir, ';'))
    if (!dir.empty() && fs::is_regular_file(fs::path(dir) / (program + ".exe"))) return true;
  return false;
}

}  // namespace qm::test
