/*
 * Samples the clock and the processor time at each paced frame, keeping the first and last samples
 * and the longest gap, from which figures() makes the totals that statsLine prints.
 */
#include "harness/pass_stats.h"

#include <algorithm>
#include <cstdio>

#include "harness/process_usage.h"

namespace qm {

std::string statsLine(const PassFigures& f) {
  // 61 frames over one second are 60 intervals, so 60.00. Testing seconds also keeps out a run
  // without frames, where frames - 1 would wrap around.
  const double perSecond = f.seconds > 0 ? static_cast<double>(f.frames - 1) / f.seconds : 0;
  const double cpuPercent = f.seconds > 0 ? 100 * f.cpuSeconds / f.seconds : 0;
  char line[200];
  std::snprintf(line, sizeof line,
                "stats: frames=%llu seconds=%.3f per_second=%.2f longest_interval_ms=%.2f cpu_percent=%.1f "
                "peak_rss_kb=%lld",
                static_cast<unsigned long long>(f.frames), f.seconds, perSecond, f.longestIntervalMs, cpuPercent,
                static_cast<long long>(f.peakResidentKb));
  return line;
}

void PassStats::frame() {
  const Clock::time_point now = Clock::now();
  const double cpu = cpuSecondsUsed();
  // The first frame has no predecessor, so it only sets the starting point.
  if (frames_ == 0) {
    first_ = now;
    firstCpuSeconds_ = cpu;
  } else {
    longestMs_ = std::max(longestMs_, std::chrono::duration<double, std::milli>(now - last_).count());
  }
  last_ = now;
  lastCpuSeconds_ = cpu;
  ++frames_;
}

PassFigures PassStats::figures() const {
  PassFigures f;
  f.frames = frames_;
  f.seconds = std::chrono::duration<double>(last_ - first_).count();
  f.longestIntervalMs = longestMs_;
  f.cpuSeconds = lastCpuSeconds_ - firstCpuSeconds_;
  f.peakResidentKb = peakResidentKb();
  return f;
}

}  // namespace qm
