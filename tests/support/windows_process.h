#pragma once
// Starting a program on Windows for the test support (child_process_windows.cpp,
// run_tool_windows.cpp): one command line quoted as the C runtime splits it,
// an environment block, standard output and error into files.
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace qm::test {

struct StartedProcess {
  void* process = nullptr;
  int id = -1;
};

// Throws std::runtime_error when the program cannot start.
StartedProcess startWindowsProcess(const std::vector<std::string>& argv, const std::map<std::string, std::string>& env,
                                   const std::filesystem::path& out, const std::filesystem::path& err,
                                   const std::filesystem::path& cwd = {});
// The exit code, or nothing when `limitMs` passed first.
std::optional<int> waitForWindowsProcess(void* process, unsigned long limitMs);

}  // namespace qm::test
