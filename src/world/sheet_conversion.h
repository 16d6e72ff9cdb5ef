#pragma once
// The developer conversion of the sheet pictures into the game's files.
#include "core/run_context.h"

namespace qm {

// The developer conversion: tiles\tiles.bmp and tiles\stats.bmp (320x400
// each) become the sheet, portrait and palette files.
void convertSheets(Game& g);

}  // namespace qm
