#pragma once
// The clock file: the day's hours and the minutes each one lasts.
#include <cstddef>
#include <cstdint>

#include "core/run_context.h"

namespace qm {

inline constexpr const char* kClockFileName = "data\\date\\date.txt";
// Two numbers and a line per hour, with room to spare.
inline constexpr size_t kClockFileLimit = 64 * 1024;

// Reads data\date\date.txt into minutesPerHour, hoursPerDay and dayMinutes.
// More than 100 hours, or a value outside 16 bits, ends the program.
void readClockFile(Game& g);

}  // namespace qm
