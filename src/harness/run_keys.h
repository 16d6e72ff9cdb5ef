#pragma once
// The keys file named on the command line, read into the run options.
#include <optional>

#include "harness/run_options.h"

namespace qm {

// Reads out.keysFile into out.keys and refuses a headless run that cannot
// end; prints why and returns the exit code 2 when the program must not run.
std::optional<int> takeRunKeys(RunOptions& out, const char* programName, bool endsByItself);

}  // namespace qm
