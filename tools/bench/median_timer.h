#pragma once
// Times a piece of work in batches and keeps the median batch, so that a
// few interrupted batches on a busy machine do not move the figure.
#include <functional>

namespace qm::bench {

// Runs `work` `samples` times `batch` times over and returns the median time
// of one call in microseconds. `work` is called once first, untimed.
double medianMicros(const std::function<void()>& work, int batch, int samples);

}  // namespace qm::bench
