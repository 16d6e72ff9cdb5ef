/*
 * Paces one frame without touching the clock, then handles events and stop signals.
 */
#include "platform/platform.h"

namespace qm {

void Platform::showRewoundFrame() {
  presentAndPacePass();
  pumpEvents();
  endOnStopSignal();
}

}  // namespace qm
