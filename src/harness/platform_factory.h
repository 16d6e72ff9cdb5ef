#pragma once
// The platform a run's options ask for.
#include <cstdint>
#include <memory>

#include "harness/run_options.h"
#include "platform/platform.h"
#include "platform/window_options.h"

namespace qm {

// Makes the platform the options ask for, with the keys queued and the run
// limits set: headless, or the window of the program's back-end
// (`makeWindow`, which throws NoDisplay without a display; a program without
// one has no window to give). The keys move into the platform: a long keys
// file is never held twice.
std::unique_ptr<Platform> makePlatform(RunOptions& options, uint64_t seed, WindowMaker makeWindow = nullptr);

}  // namespace qm
