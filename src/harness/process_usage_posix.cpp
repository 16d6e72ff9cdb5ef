/*
 * Takes every figure but the step from getrusage for the whole process, with a fresh reading on
 * each call.
 */
#include "harness/process_usage.h"

#include <sys/resource.h>

namespace qm {

namespace {

double seconds(const timeval& t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) * 1e-6; }

rusage usageSoFar() {
  // Zeroed first, so a failed call reads as no usage.
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage;
}

}  // namespace

double cpuSecondsUsed() {
  const rusage usage = usageSoFar();
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// getrusage adds up the exact times.
double cpuSecondsStep() { return 0; }

// Linux gives ru_maxrss in KiB already.
int64_t peakResidentKb() { return usageSoFar().ru_maxrss; }

}  // namespace qm
