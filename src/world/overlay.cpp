/*
 * Moves each particle in use one step down and left and plots it in overlayColour. Positions
 * persist in overlayParticles between calls, and colour 0 leaves them where they are.
 */
#include "world/overlay.h"

#include "core/numbers.h"
#include "gfx/frame_library.h"
#include "world/random_pick.h"

namespace qm {

namespace {
constexpr int kParticlesInUse = 100;
}  // namespace

void drawOverlay(Game& g) {
  if (g.overlayColour == 0) return;
  for (int p = 0; p < kParticlesInUse; ++p) {
    ParticlePoint& q = g.overlayParticles[static_cast<size_t>(p)];
    // Only y decides this, so a particle past the left edge keeps falling until y exceeds 198.
    if (q.y > 198 || q.y == 0) {
      // Placed anew: mostly near the top, otherwise at the right edge.
      q.x = static_cast<int16_t>(randomBelow(g, 500));
      // Draws 320..499 of 0..499, 36 in 100, go to the right edge.
      if (q.x > 319) {
        q.x = 319;
        q.y = static_cast<int16_t>(randomBelow(g, 199) + 1);
      } else {
        q.y = static_cast<int16_t>(randomBelow(g, 19) + 1);
      }
    }
    q.y = wrap16(q.y + randomBelow(g, 7) + 1);
    q.x = wrap16(q.x - (randomBelow(g, 7) + 1));
    setPixel(g.frameBuffer, q.x, q.y, g.overlayColour);
  }
}

}  // namespace qm
