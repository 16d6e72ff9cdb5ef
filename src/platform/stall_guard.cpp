/*
 * Ends a run by throwing RunStalled once no key is pending and virtual time has passed the stall
 * limit since the last progress.
 */
#include "platform/platform.h"

#include <string>

#include "core/fatal_error.h"

namespace qm {

void Platform::checkStall(int64_t now) const {
  // Both sides are in sevenths of a millisecond: a limit of 1000 ms is 7000 units, and 7001
  // throws.
  if (stallMs_ && !keysPending() && now - lastProgressUnits_ > VirtualClock::unitsForMs(*stallMs_))
    throw RunStalled(stallMessage());
}

std::string Platform::stallMessage() const {
  const std::string at = std::to_string(static_cast<int64_t>(clock_.ms()));
  const std::string span = std::to_string(static_cast<int64_t>(*stallMs_));
  if (limits_.frames)
    return "stuck at " + at + " ms of virtual time: the game waits for a key, none is left to deliver, and no "
           "retrace wait came for " + span + " ms (end the run with --until-ms)";
  return "stuck at " + at + " ms of virtual time: every key was delivered and the run has not ended for " + span +
         " ms (end it with --frames, --until-ms or an Esc press)";
}

}  // namespace qm
