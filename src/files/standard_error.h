#pragma once
// Standard error as a stream output (stream_output.h): its reader may be a
// pipe that closes or stalls (`2>&1 | head`), and a message must never
// hold the program up for longer than the stall limit. Once it is lost,
// nothing more is written to it, and nothing waited for.
#include <cstdint>
#include <span>

#include "files/stream_output.h"

namespace qm {

StreamWrite writeToStandardError(std::span<const uint8_t> bytes);
// Routes std::cerr through writeToStandardError (once; later calls do nothing).
void boundStandardError();

}  // namespace qm
