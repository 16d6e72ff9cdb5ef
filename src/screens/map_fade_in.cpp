/*
 * Redraws the map between the blackout and the brightening, so the change of picture stays unseen.
 */
#include "screens/map_fade_in.h"

#include "gfx/fades.h"
#include "gfx/frame_library.h"
#include "platform/platform.h"
#include "world/render.h"

namespace qm {

void fadeInMap(Game& g) {
  blackOutForFadeIn(g);
  drawWorld(g);
  copyFrame(g.frameBuffer, g.run.platform->videoMemory());
  brightenToBasePalette(g);
}

}  // namespace qm
