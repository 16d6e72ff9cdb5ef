#pragma once
// The title screen shown while the game loads.
#include "core/run_context.h"

namespace qm {

// Draws the title composition over the FrameBuffer (which still holds the
// font picture), shows it, resets the walking and clip tables, the speeds and
// the text lines, and reads the clock file.
void showTitleScreen(Game& g);

}  // namespace qm
