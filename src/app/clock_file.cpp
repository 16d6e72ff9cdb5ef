/*
 * Reads the day's lengths from the clock file straight into the game state, in the file's fixed
 * order and through one 16-bit check, so a throw part-way leaves the values read before it in
 * place.
 */
#include "app/clock_file.h"

#include <string>

#include "core/fatal_error.h"
#include "core/number_file.h"
#include "platform/platform.h"

namespace qm {

namespace {

int16_t readClockValue(NumberFile& file) {
  const int64_t v = file.require();
  if (v < INT16_MIN || v > INT16_MAX)
    throw FatalError(ErrorKind::IllegalFunctionCall, file.name(),
                     "value " + std::to_string(v) + " on line " + std::to_string(file.line()) +
                         " does not fit a 16-bit integer");
  return static_cast<int16_t>(v);
}

}  // namespace

void readClockFile(Game& g) {
  NumberFile file(g.run.platform->files().readAll(kClockFileName, kClockFileLimit), kClockFileName);
  g.minutesPerHour = readClockValue(file);
  g.hoursPerDay = readClockValue(file);
  // Checked before the loop, which indexes dayMinutes by hour; a count of zero or less passes and
  // reads no hours.
  if (g.hoursPerDay > static_cast<int16_t>(g.dayMinutes.size()))
    throw FatalError(ErrorKind::IllegalFunctionCall, kClockFileName,
                     "announces " + std::to_string(g.hoursPerDay) + " hours a day; at most " +
                         std::to_string(g.dayMinutes.size()) + " fit");
  for (int h = 0; h < g.hoursPerDay; ++h) g.dayMinutes[static_cast<size_t>(h)] = readClockValue(file);
}

}  // namespace qm
