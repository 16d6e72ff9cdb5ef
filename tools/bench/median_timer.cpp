/*
 * Times whole batches, divides each by its number of calls, and takes the middle of the sorted
 * results.
 */
#include "median_timer.h"

#include <algorithm>
#include <chrono>
#include <vector>

namespace qm::bench {

double medianMicros(const std::function<void()>& work, int batch, int samples) {
  using Clock = std::chrono::steady_clock;
  work();
  std::vector<double> perCall;
  perCall.reserve(static_cast<size_t>(samples));
  for (int s = 0; s < samples; ++s) {
    const auto start = Clock::now();
    for (int i = 0; i < batch; ++i) work();
    const std::chrono::duration<double, std::micro> took = Clock::now() - start;
    perCall.push_back(took.count() / batch);
  }
  std::sort(perCall.begin(), perCall.end());
  const size_t mid = perCall.size() / 2;
  // With 31 samples this is entry 15; with 4 it is the mean of entries 1 and 2.
  return perCall.size() % 2 ? perCall[mid] : (perCall[mid - 1] + perCall[mid]) / 2;
}

}  // namespace qm::bench
