#pragma once
// What the program has used of the machine so far, for the pass statistics
// (process_usage_posix.cpp, process_usage_windows.cpp).
#include <cstdint>

namespace qm {

// Processor time of the program so far, user and system, in seconds.
double cpuSecondsUsed();
// The step that time is counted in: each of user and system may be up to
// one step ahead of the time used (Windows counts in clock ticks).
double cpuSecondsStep();
// The most memory the program has held at once, in KiB.
int64_t peakResidentKb();

}  // namespace qm
