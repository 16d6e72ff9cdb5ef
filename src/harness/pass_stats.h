#pragma once
// Real-time figures of a run for --stats: how steadily the paced frames came,
// what they cost the processor and the peak resident memory.
#include <chrono>
#include <cstdint>
#include <string>

namespace qm {

struct PassFigures {
  uint64_t frames = 0;            // paced frames seen
  double seconds = 0;             // from the first paced frame to the last
  double longestIntervalMs = 0;   // between two paced frames in a row
  double cpuSeconds = 0;          // user + system time over the same span, all threads
  int64_t peakResidentKb = 0;     // of the whole run
};

// "stats: frames=N seconds=S per_second=R longest_interval_ms=M cpu_percent=C peak_rss_kb=K";
// the rate counts intervals, the processor share is of one core.
std::string statsLine(const PassFigures& figures);

class PassStats {
 public:
  // At the end of each paced frame's wait.
  void frame();
  PassFigures figures() const;

 private:
  using Clock = std::chrono::steady_clock;
  uint64_t frames_ = 0;
  Clock::time_point first_{}, last_{};
  double firstCpuSeconds_ = 0, lastCpuSeconds_ = 0;
  double longestMs_ = 0;
};

}  // namespace qm
