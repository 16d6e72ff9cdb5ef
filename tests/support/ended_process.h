#pragma once
// A process that has ended, for what the programs do with the ids of
// processes gone (their temporary files are stale).
#include <sys/types.h>

namespace qm::test {

// The id of a process that has ended.
pid_t endedProcess();

}  // namespace qm::test
