#pragma once
// The status screen with portraits, menu and statistics.
#include <cstdint>
#include <string>
#include <vector>

#include "core/run_context.h"

namespace qm {

// The six statistics lines of a character, labels and all: "Health    : 32 / 32".
std::vector<std::string> statLines(const Actor& a);

// Runs the screen's own loop until Esc, then fades the map back in.
void statusScreen(Game& g);

}  // namespace qm
