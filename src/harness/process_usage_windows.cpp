/*
 * Takes the same figures from the Windows process times and memory counters, and gives 0 when the
 * system refuses to tell.
 */
#include "harness/process_usage.h"

#include <windows.h>
#include <psapi.h>

namespace qm {

namespace {

// A FILETIME is a count of 100 ns units split into two 32-bit halves: a joined count of 10,000,000
// is 1 second.
double seconds(const FILETIME& t) {
  return static_cast<double>((static_cast<uint64_t>(t.dwHighDateTime) << 32) | t.dwLowDateTime) * 1e-7;
}

}  // namespace

double cpuSecondsUsed() {
  FILETIME created{}, ended{}, system{}, user{};
  if (!::GetProcessTimes(::GetCurrentProcess(), &created, &ended, &system, &user)) return 0;
  return seconds(user) + seconds(system);
}

// The system's clock tick (15.625 ms at most; wine counts Linux's 10 ms).
double cpuSecondsStep() { return 0.015625; }

int64_t peakResidentKb() {
  PROCESS_MEMORY_COUNTERS counters{};
  if (!::GetProcessMemoryInfo(::GetCurrentProcess(), &counters, sizeof counters)) return 0;
  return static_cast<int64_t>(counters.PeakWorkingSetSize / 1024);
}

}  // namespace qm
