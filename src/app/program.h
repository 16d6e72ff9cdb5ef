#pragma once
// One run of a program: options, platform, start-up, loop, and every way out.
#include <memory>

#include "core/game_state.h"
#include "harness/run_options.h"
#include "platform/platform.h"

namespace qm {

// Makes the run's platform from its options (NoDisplay when a window cannot
// be had): the window or headless natively, the page in a browser.
using PlatformMaker = std::unique_ptr<Platform> (*)(RunOptions& options, uint64_t seed);

int runProgram(int argc, char** argv, const DeveloperSettings& settings, const char* programName,
               PlatformMaker makePlatform);

}  // namespace qm
