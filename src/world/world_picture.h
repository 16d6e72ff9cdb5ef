#pragma once
// The world drawn onto a cleared frame, as each pass of the main loop draws
// it. The last picture is kept with everything its drawing read; while all of
// that is unchanged the picture is copied instead of drawn again.
#include <array>
#include <cstdint>

#include "core/run_context.h"
#include "world/render.h"

namespace qm {

struct WorldPicture {
  // Everything but the cells and blocks that the drawing reads.
  struct Scene {
    int16_t cameraX = 0, cameraY = 0, scrollX = 0, scrollY = 0;  // after clamping; scroll 0 when locked
    int16_t keyColour = 0;
    int actorCount = 0;
    bool editor = false, dottedPlayer = false;
    bool operator==(const Scene&) const = default;
  };
  // A character out of view draws nothing, wherever it is.
  struct ActorLook {
    bool inView = false;
    int16_t tileX = 0, tileY = 0, pixelX = 0, pixelY = 0;
    bool hasBlock = false;  // the lattice of a dotted player has none
    std::array<uint8_t, kTileBlockBytes> block{};
  };

  bool drawn = false;
  Screen picture{};
  Scene scene;
  ViewCells view{};
  std::array<ActorLook, kActorSlots> actors{};
  TileMap cells{};  // equal to the map on the cells compared, when drawn
  // The tile values the view's cells name, as runs of neighbouring values
  // [first, end), and their blocks when drawn.
  struct ValueRun {
    uint8_t first, end;
  };
  std::array<ValueRun, kFirstEmptyTileValue / 2 + 1> shownRuns{};
  int shownRunCount = 0;
  std::array<uint8_t, kFirstEmptyTileValue * kTileBlockBytes> tiles{};
};

// clearFrame(g.frameBuffer, 0) then drawWorld(g), pixel for pixel.
void drawWorldOnClearedFrame(Game& g);

}  // namespace qm
