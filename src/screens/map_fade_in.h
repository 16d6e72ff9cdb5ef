#pragma once
// The fade from black back into the map after the status screen.
#include "core/run_context.h"

namespace qm {

void fadeInMap(Game& g);

}  // namespace qm
