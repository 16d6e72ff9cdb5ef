/*
 * Draws the visible part of the map in four passes over the same cells: two tile layers, the
 * actors, then the last tile layer on top of them. The camera is clamped first, because the cell
 * range and the pixel positions of the passes follow from it. Both the clamped camera and the
 * scroll offsets stay in the game state afterwards.
 */
#include "oracles/literal_world.h"

#include <span>

#include "gfx/frame_library.h"
#include "oracles/literal_put_image.h"

namespace qm::oracle {

namespace {

std::span<const uint8_t> slot(std::span<const uint8_t> table, int index) {
  return table.subspan(static_cast<size_t>(index) * kTileBlockBytes, kTileBlockBytes);
}

void drawActorLiteral(GameState& g, int i, int sx, int sy) {
  const Actor& a = g.actors[static_cast<size_t>(i)];
  if (g.dottedPlayer != 0 && i == 0) {
    for (int t = 0; t <= 14; t += 2)
      for (int u = 0; u <= 14; u += 2)
        setPixel(g.frameBuffer, static_cast<int16_t>(sx + t), static_cast<int16_t>(sy + u), g.keyColour);
    return;
  }
  int frame;
  if (a.clipFrame != -1) {
    frame = a.clipFrame;
  } else {
    int phase = a.walkCounter / 8;
    // The walk runs 0, 1, 2, 1: a counter of 24 to 31 shows the middle image again.
    if (phase == 3) phase = 1;
    const int k = a.direction * 3 + phase;
    if (phase < 0 || phase > 2 || k < 0 || k > 11) return;  // no such walk image
    frame = g.walkFrames[static_cast<size_t>(k)][static_cast<size_t>(i)];
  }
  const int index = a.sheet * 36 + frame;
  // The frame needs its own test: sheet 1 with frame -1 would give index 35, which is in range but
  // belongs to sheet 0.
  if (frame < 0 || index < 0 || index > 251) return;  // no such frame
  putImageLiteral(g.frameBuffer, slot(g.characterFrames, index), static_cast<int16_t>(sx + a.pixelX),
                  static_cast<int16_t>(sy + a.pixelY - 6), g.keyColour);
}

}  // namespace

void drawWorldLiteral(GameState& g) {
  g.scrollX = g.actors[0].pixelX;
  g.scrollY = g.actors[0].pixelY;
  if (g.cameraX < 0) {
    g.cameraX = 0;
    g.scrollX = 0;
  } else if (g.cameraX > 79) {
    // Columns 80 to 99 fill the screen exactly, so no scroll may remain.
    g.cameraX = 80;
    g.scrollX = 0;
  }
  if (g.cameraY < 0) {
    g.cameraY = 0;
    g.scrollY = 0;
  } else if (g.cameraY > 86) {
    g.cameraY = 87;
    g.scrollY = 0;
  }
  for (int pass = 0; pass < 4; ++pass) {
    for (int y = g.cameraY - 1; y <= g.cameraY + 13; ++y) {
      // One column more on either side covers a scroll in either direction.
      for (int x = g.cameraX - 1; x <= g.cameraX + 20; ++x) {
        if (x < 0 || x > 99 || y < 0 || y > 99) continue;
        int sx = (x - g.cameraX) * 16, sy = (y - g.cameraY) * 16;
        if (g.cameraLocked != 1) {
          sx -= g.scrollX;
          sy -= g.scrollY;
        }
        if (pass == 2) {
          // Counting down draws actor 0 last, so it ends up above others on its tile.
          for (int i = g.actorCount - 1; i >= 0; --i)
            if (g.actors[static_cast<size_t>(i)].tileX == x && g.actors[static_cast<size_t>(i)].tileY == y)
              drawActorLiteral(g, i, sx, sy);
          continue;
        }
        const int layer = pass == 3 ? 2 : pass;
        const uint8_t v = g.tileMap.at(x, y, layer);
        if (v != 255 && v < 126)
          putImageLiteral(g.frameBuffer, slot(g.mapTiles, v), static_cast<int16_t>(sx), static_cast<int16_t>(sy), 0);
        if (pass == 3 && g.editorMode == 1 && g.tileMap.at(x, y, 3) == 1)
          setPixel(g.frameBuffer, static_cast<int16_t>(sx + 8), static_cast<int16_t>(sy + 8), g.keyColour);
      }
    }
  }
}

}  // namespace qm::oracle
