/*
 * Passes a lost stream on as the reason to end the run, finds a LostStream inside nested
 * exceptions, and words a write's failure.
 */
#include "files/stream_output.h"

#include <cstring>
#include <exception>

#include "files/stop_signals.h"

namespace qm {

void noteLostStream(StreamLoss loss) {
  if (loss != StreamLoss::None)
    noteLostOutput(loss == StreamLoss::Closed ? EndReason::OutputClosed : EndReason::OutputStalled);
}

bool isLostStream(const std::exception& e) {
  if (dynamic_cast<const LostStream*>(&e)) return true;
  try {
    std::rethrow_if_nested(e);
  } catch (const std::exception& inner) {
    // Goes down one nested level at a time; a nested object that is no std::exception ends the
    // search as false.
    return isLostStream(inner);
  } catch (...) {
  }
  return false;
}

std::string streamWriteText(const StreamWrite& result) {
  switch (result.loss) {
    case StreamLoss::Closed: return "its reader closed it";
    case StreamLoss::Stalled: return "its reader stopped reading";
    case StreamLoss::None: break;
  }
  return std::strerror(result.error);
}

}  // namespace qm
