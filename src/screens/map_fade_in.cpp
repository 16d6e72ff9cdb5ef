/*
 * The new map is copied while the screen is black, so only the brightening reveals it.
 */
#include "screens/map_fade_in.h"

#include "gfx/fades.h"
#include "gfx/frame_library.h"
#include "platform/platform.h"
#include "world/render.h"

namespace qm {

void fadeInMap(GameState& g) {
  blackOutForFadeIn(g);
  drawWorld(g);
  copyFrame(g.frameBuffer, g.platform->videoMemory());
  brightenToBasePalette(g);
}

}  // namespace qm
