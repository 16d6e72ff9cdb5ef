#include "play/clip.h"

#include <algorithm>
#include <cmath>

#include "core/numbers.h"
#include "gfx/frame_library.h"
#include "platform/platform.h"
#include "play/dispatch.h"
#include "screens/position_line.h"
#include "world/behaviours.h"
#include "world/movement.h"
#include "world/overlay.h"
#include "world/render.h"

namespace qm {

double clipTickOf(double time) {
  // The product of a double and 10 needs at most 57 significant bits, so
  // the rounded product and its error term give it exactly; a time just
  // below a multiple of 0.1 (0.3 is 0.29999...) stays on the tick below.
  const double product = time * 10.0;
  const double error = std::fma(time, 10.0, -product);
  double tick = std::floor(product);
  if (product == tick && error < 0) tick -= 1.0;
  return tick;
}

namespace {

int charactersInUse(const GameState& g) { return std::clamp<int>(g.actorCount, 0, kActorSlots); }

void applyClipFrames(GameState& g, int tick) {
  const int characters = charactersInUse(g);
  for (const auto& step : g.clipTable)
    for (int c = 0; c < characters; ++c) {
      const ClipEntry& entry = step[static_cast<size_t>(c)];
      if (entry.frame != 255 && clipTickOf(entry.time) == tick) g.actors[static_cast<size_t>(c)].clipFrame = entry.frame;
    }
}

}  // namespace

void playClip(Game& g) {
  // Counted wider than 16 bits so that a clip of length 32767 still ends.
  int tick = g.clipTick;
  for (;;) {
    dispatchKeys(g);
    applyClipFrames(g, tick);
    ++tick;
    g.clipTick = wrap16(tick);
    updateBehaviours(g);
    moveActors(g);
    clearFrame(g.frameBuffer, 0);
    drawWorld(g);
    drawOverlay(g);
    drawPositionLine(g);
    copyFrame(g.frameBuffer, g.run.platform->videoMemory());
    waitForVerticalRetrace(g);
    if (g.clipLength < tick) break;
  }
  g.clipRunning = 0;
  for (int c = 0; c < charactersInUse(g); ++c) g.actors[static_cast<size_t>(c)].clipFrame = -1;
}

}  // namespace qm
