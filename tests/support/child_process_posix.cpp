/*
 * Starts a child with posix_spawn, its output sent to a temporary file, and follows it by polling.
 * The constructor builds the environment and arguments, running() reaps the child without
 * blocking, and wait() repeats that until the child ends or the deadline passes. They share
 * status_: once it is set the child has been reaped, and its id is neither signalled nor waited
 * for again.
 */
#include "support/child_process.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <sstream>
#include <stdexcept>
#include <thread>

extern char** environ;

namespace qm::test {

namespace fs = std::filesystem;

namespace {

int exitCodeOf(int status) {
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  // Follows the shell's convention: a child ended by SIGKILL, signal 9, gives 128 + 9 = 137.
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return -1;
}

}  // namespace

ChildProcess::ChildProcess(const std::vector<std::string>& argv, const std::map<std::string, std::string>& env) {
  static int counter = 0;
  // Process id and counter together keep the names apart, both between test programs running at
  // once and between children of one program.
  outputFile_ = fs::temp_directory_path() /
                ("quillmarsh-child-" + std::to_string(::getpid()) + "-" + std::to_string(++counter) + ".out");
  std::map<std::string, std::string> vars;
  for (char** e = environ; *e; ++e) {
    std::string entry(*e);
    size_t eq = entry.find('=');
    if (eq != std::string::npos) vars[entry.substr(0, eq)] = entry.substr(eq + 1);
  }
  // Applied after the inherited variables, so that an entry given by the test wins over one of the
  // same name.
  for (const auto& [k, v] : env) vars[k] = v;
  std::vector<std::string> envStrings;
  for (const auto& [k, v] : vars) envStrings.push_back(k + "=" + v);
  std::vector<char*> envp, args;
  // These pointers lead into envStrings, which must not grow or go away before the spawn.
  for (std::string& s : envStrings) envp.push_back(s.data());
  envp.push_back(nullptr);
  std::vector<std::string> argCopy = argv;
  for (std::string& s : argCopy) args.push_back(s.data());
  args.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outputFile_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  // Must follow the opening of stdout: both streams then share one file offset and do not
  // overwrite each other.
  posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  int rc = posix_spawn(&pid_, args[0], &actions, nullptr, args.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) throw std::runtime_error("cannot start " + argv[0]);
}

ChildProcess::~ChildProcess() {
  if (running()) {
    // Politely first, so that a display server removes its lock file.
    ::kill(pid_, SIGTERM);
    wait(std::chrono::seconds(3));  // then SIGKILL
  }
  // The error_code form of remove does not throw on a file system error, which a destructor must
  // not let out.
  std::error_code ec;
  fs::remove(outputFile_, ec);
}

bool ChildProcess::running() {
  if (status_ || pid_ <= 0) return false;
  int status = 0;
  pid_t r = ::waitpid(pid_, &status, WNOHANG);
  if (r == pid_) {
    status_ = exitCodeOf(status);
    return false;
  }
  // Zero means the child still runs; an error from waitpid counts as not running and leaves
  // status_ empty.
  return r == 0;
}

std::optional<int> ChildProcess::wait(std::chrono::milliseconds limit) {
  auto deadline = std::chrono::steady_clock::now() + limit;
  while (running()) {
    if (std::chrono::steady_clock::now() >= deadline) {
      ::kill(pid_, SIGKILL);
      int status = 0;
      ::waitpid(pid_, &status, 0);
      // Stored although the caller gets nullopt, so that the destructor does not signal an id
      // already reaped.
      status_ = exitCodeOf(status);
      return std::nullopt;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return status_;
}

std::string builtProgram(const std::string& name) { return std::string(QM_BINARY_DIR) + "/" + name; }

bool onPath(const std::string& program) {
  const char* path = std::getenv("PATH");
  if (!path) return false;
  std::istringstream dirs(path);
  std::string dir;
  while (std::getline(dirs, dir, ':'))
    if (!dir.empty() && ::access((fs::path(dir) / program).c_str(), X_OK) == 0) return true;
  return false;
}

}  // namespace qm::test
