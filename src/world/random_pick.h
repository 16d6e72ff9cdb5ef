#pragma once
// R(n): a whole number 0..n-1 from a fresh uniform draw, floor(n * u).
#include "core/run_context.h"
#include "platform/platform.h"

namespace qm {

inline int randomBelow(Game& g, int n) { return static_cast<int>(n * g.run.platform->randomUnit()); }

}  // namespace qm
