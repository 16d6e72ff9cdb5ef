#pragma once
// The falling-particle overlay.
#include <cstdint>

#include "core/run_context.h"

namespace qm {

void drawOverlay(Game& g);

}  // namespace qm
