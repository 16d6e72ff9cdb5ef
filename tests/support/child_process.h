#pragma once
// Starting a real program from a test: the built binaries under Xvfb or
// headless, with their output captured and a time limit on every wait.
#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace qm::test {

class ChildProcess {
 public:
  // argv[0] is the program path; `env` entries replace or add variables.
  ChildProcess(const std::vector<std::string>& argv, const std::map<std::string, std::string>& env = {});
  ~ChildProcess();
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  // The exit code, or nullopt when the limit passed first (the child is then killed).
  std::optional<int> wait(std::chrono::milliseconds limit);
  bool running();
  pid_t pid() const { return pid_; }
  // What the child wrote to stdout and stderr.
  std::string output() const;

 private:
  pid_t pid_ = -1;
  void* handle_ = nullptr;  // Windows's process handle
  std::optional<int> status_;
  std::filesystem::path outputFile_;
};

struct ProgramResult {
  int exitCode = -1;  // -1: it did not end in time
  std::string output;
};

// Path of one of the built programs ("quillmarsh", "quillmarsh-editor", ...).
std::string builtProgram(const std::string& name = "quillmarsh");
// Runs a built program to its end (at most `limit`).
ProgramResult runProgramToEnd(const std::vector<std::string>& args, const std::string& name = "quillmarsh",
                              std::chrono::milliseconds limit = std::chrono::seconds(60));

// Whole files as text.
std::string readText(const std::filesystem::path& path);
void writeText(const std::filesystem::path& path, const std::string& text);

// An executable found on PATH.
bool onPath(const std::string& program);

}  // namespace qm::test
