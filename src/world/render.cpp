#include "world/render.h"

#include <algorithm>
#include <array>

#include "gfx/frame_library.h"
#include "world/tile_blit.h"

namespace qm {

namespace {

constexpr int kTileSide = 16;
constexpr int kFramesPerSheet = 36;
constexpr int kCharacterFrameSlots = 252;

// The window of visited cells, already cut to the map.
struct View {
  int x0, x1, y0, y1;  // inclusive
  int scrollX, scrollY;
  int screenX(const GameState& g, int x) const { return (x - g.cameraX) * kTileSide - scrollX; }
  int screenY(const GameState& g, int y) const { return (y - g.cameraY) * kTileSide - scrollY; }
};

View viewOf(const GameState& g) {
  View v{};
  v.x0 = std::max(0, g.cameraX - kViewColumnsBefore);
  v.x1 = std::min(99, g.cameraX + kViewColumnsAfter);
  v.y0 = std::max(0, g.cameraY - kViewRowsBefore);
  v.y1 = std::min(99, g.cameraY + kViewRowsAfter);
  const bool locked = g.cameraLocked == 1;
  v.scrollX = locked ? 0 : g.scrollX;
  v.scrollY = locked ? 0 : g.scrollY;
  return v;
}

void drawTileLayer(GameState& g, const View& view, int layer) {
  const Row16 key = keyRow(0);
  for (int y = view.y0; y <= view.y1; ++y) {
    const int sy = view.screenY(g, y);
    const int r0 = std::max(0, -sy), r1 = std::min(kTileSide, kScreenHeight - sy);
    for (int x = view.x0; x <= view.x1; ++x) {
      const uint8_t v = g.tileMap.at(x, y, layer);
      const int sx = view.screenX(g, x);
      if (v < kFirstEmptyTileValue) {
        const uint8_t* block = &g.mapTiles[static_cast<size_t>(v) * kTileBlockBytes];
        if (sx >= 0 && sx + kTileSide <= kScreenWidth && is16x16(block)) {
          if (r0 < r1)
            blendRows(&g.frameBuffer[static_cast<size_t>((sy + r0) * kScreenWidth + sx)], block + 4, r0, r1, key);
        } else {
          putBlockFast(g.frameBuffer, *mapTileBlock(g, v), sx, sy, 0);
        }
      }
      if (layer == 2 && g.editorMode == 1 && g.tileMap.at(x, y, 3) == 1)
        setPixel(g.frameBuffer, static_cast<int16_t>(sx + 8), static_cast<int16_t>(sy + 8), g.keyColour);
    }
  }
}

void drawActor(GameState& g, const View& view, int i) {
  const Actor& a = g.actors[static_cast<size_t>(i)];
  const int sx = view.screenX(g, a.tileX), sy = view.screenY(g, a.tileY);
  if (i == 0 && g.dottedPlayer != 0) {
    for (int u = 0; u < kTileSide; u += 2)
      for (int t = 0; t < kTileSide; t += 2)
        setPixel(g.frameBuffer, static_cast<int16_t>(sx + t), static_cast<int16_t>(sy + u), g.keyColour);
    return;
  }
  if (auto block = actorFrameBlock(g, i))
    putBlockFast(g.frameBuffer, *block, sx + a.pixelX, sy + a.pixelY - kActorLift,
                 static_cast<uint8_t>(g.keyColour & 0xFF));
}

// Row by row, left to right, and on a shared cell the higher index first.
void drawActors(GameState& g, const View& view) {
  std::array<int, kActorSlots> order{};
  int count = 0;
  const int n = std::clamp<int>(g.actorCount, 0, kActorSlots);
  for (int i = n - 1; i >= 0; --i) {
    const Actor& a = g.actors[static_cast<size_t>(i)];
    if (a.tileX >= view.x0 && a.tileX <= view.x1 && a.tileY >= view.y0 && a.tileY <= view.y1)
      order[static_cast<size_t>(count++)] = i;
  }
  std::stable_sort(order.begin(), order.begin() + count, [&g](int p, int q) {
    const Actor &a = g.actors[static_cast<size_t>(p)], &b = g.actors[static_cast<size_t>(q)];
    return a.tileY != b.tileY ? a.tileY < b.tileY : a.tileX < b.tileX;
  });
  for (int k = 0; k < count; ++k) drawActor(g, view, order[static_cast<size_t>(k)]);
}

}  // namespace

void clampCamera(GameState& g) {
  const Actor& player = g.actors[0];
  g.scrollX = player.pixelX;
  g.scrollY = player.pixelY;
  if (g.cameraX < 0) {
    g.cameraX = 0;
    g.scrollX = 0;
  } else if (g.cameraX > kLargestCameraX - 1) {
    g.cameraX = kLargestCameraX;
    g.scrollX = 0;
  }
  if (g.cameraY < 0) {
    g.cameraY = 0;
    g.scrollY = 0;
  } else if (g.cameraY > kLargestCameraY - 1) {
    g.cameraY = kLargestCameraY;
    g.scrollY = 0;
  }
}

std::optional<std::span<const uint8_t>> mapTileBlock(const GameState& g, uint8_t value) {
  if (value >= kFirstEmptyTileValue) return std::nullopt;
  return std::span<const uint8_t>(g.mapTiles).subspan(static_cast<size_t>(value) * kTileBlockBytes, kTileBlockBytes);
}

std::optional<std::span<const uint8_t>> actorFrameBlock(const GameState& g, int i) {
  const Actor& a = g.actors[static_cast<size_t>(i)];
  int frame = a.clipFrame;
  if (frame == -1) {
    int phase = a.walkCounter / 8;
    if (phase == 3) phase = 1;
    const int walkImage = a.direction * 3 + phase;
    if (phase < 0 || phase > 2 || walkImage < 0 || walkImage >= static_cast<int>(g.walkFrames.size()))
      return std::nullopt;
    frame = g.walkFrames[static_cast<size_t>(walkImage)][static_cast<size_t>(i)];
  }
  const int slot = a.sheet * kFramesPerSheet + frame;
  if (frame < 0 || slot < 0 || slot >= kCharacterFrameSlots) return std::nullopt;
  return std::span<const uint8_t>(g.characterFrames).subspan(static_cast<size_t>(slot) * kTileBlockBytes,
                                                              kTileBlockBytes);
}

void drawWorld(GameState& g) {
  clampCamera(g);
  const View view = viewOf(g);
  drawTileLayer(g, view, 0);
  drawTileLayer(g, view, 1);
  drawActors(g, view);
  drawTileLayer(g, view, 2);
}

}  // namespace qm
