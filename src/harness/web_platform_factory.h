#pragma once
// The browser build's platform: the page, or a replay in it with --headless.
#include <cstdint>
#include <memory>

#include "harness/run_options.h"
#include "platform/platform.h"

namespace qm {

std::unique_ptr<Platform> makeWebPlatform(RunOptions& options, uint64_t seed);

}  // namespace qm
