/*
 * Computes each sample from its index in integers, so no rounding error builds up.
 */
#include "platform/bell_tone.h"

#include <cstddef>

namespace qm {

std::vector<int16_t> bellTone(int rate) {
  std::vector<int16_t> samples(static_cast<size_t>(int64_t{rate} * kBellTone.ms / 1000));
  // At 44100 Hz, samples 0 to 25 are high; 26 * 1760 / 44100 = 1 starts the low half.
  const int64_t halfPeriods = 2 * kBellTone.hz;
  const auto high = static_cast<int16_t>(kBellTone.amplitude);
  for (size_t i = 0; i < samples.size(); ++i)
    samples[i] = (static_cast<int64_t>(i) * halfPeriods / rate) % 2 == 0 ? high : static_cast<int16_t>(-high);
  return samples;
}

}  // namespace qm
