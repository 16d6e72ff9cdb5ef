#pragma once
// The native programs' platforms: the window, or none with --headless.
#include <memory>

#include "platform/platform.h"
#include "platform/run_options.h"

namespace qm {

// Makes the platform the options ask for, with the keys queued and the run
// limits set; prints why and returns nullptr when it cannot be had (no
// display for a windowed run).
std::unique_ptr<Platform> makePlatform(const RunOptions& options, uint64_t seed, const char* programName);

}  // namespace qm
