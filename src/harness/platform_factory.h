#pragma once
// The platform a run's options ask for.
#include <cstdint>
#include <memory>

#include "harness/run_options.h"
#include "platform/platform.h"

namespace qm {

// Makes the platform the options ask for, with the keys queued and the run
// limits set; throws NoDisplay when a windowed run has no display. The keys move into the platform: a long keys
// file is never held twice.
std::unique_ptr<Platform> makePlatform(RunOptions& options, uint64_t seed);

}  // namespace qm
