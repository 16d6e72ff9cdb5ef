/*
 * Forks a child that exits at once and reaps it before returning its id.
 */
#include "support/ended_process.h"

#include <sys/wait.h>
#include <unistd.h>

namespace qm::test {

pid_t endedProcess() {
  const pid_t pid = ::fork();
  if (pid == 0) ::_exit(0);
  ::waitpid(pid, nullptr, 0);
  return pid;
}

}  // namespace qm::test
