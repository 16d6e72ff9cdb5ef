#pragma once
// The title screen shown while the game loads, and the clock file.
#include <cstddef>
#include <cstdint>

#include "core/run_context.h"

namespace qm {

inline constexpr const char* kClockFileName = "data\\date\\date.txt";
// Two numbers and a line per hour, with room to spare.
inline constexpr size_t kClockFileLimit = 64 * 1024;

// Draws the title composition over the FrameBuffer (which still holds the
// font picture), shows it, resets the walking and clip tables, the speeds and
// the text lines, and reads the clock file.
void showTitleScreen(Game& g);
// Reads data\date\date.txt into minutesPerHour, hoursPerDay and dayMinutes.
// More than 100 hours, or a value outside 16 bits, ends the program.
void readClockFile(Game& g);

}  // namespace qm
