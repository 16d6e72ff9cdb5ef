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

// The visited cells and where they land on the screen.
struct View : ViewCells {
  int cameraX, cameraY, scrollX, scrollY;
  int screenX(int x) const { return (x - cameraX) * kTileSide - scrollX; }
  int screenY(int y) const { return (y - cameraY) * kTileSide - scrollY; }
};

View viewOf(const GameState& g) {
  View v{};
  static_cast<ViewCells&>(v) = viewCells(g.cameraX, g.cameraY);
  v.cameraX = g.cameraX;
  v.cameraY = g.cameraY;
  const bool locked = g.cameraLocked == 1;
  v.scrollX = locked ? 0 : g.scrollX;
  v.scrollY = locked ? 0 : g.scrollY;
  return v;
}

// The frame is drawn one strip of screen rows at a time, all four passes
// within the strip, so the strip stays in the cache. Each pixel still gets
// its writes in the order of whole-screen passes, so the result is the same.
// A strip is normally one row of cells; it may also be rows no cell covers,
// or the whole screen with every row of cells.
struct Strip {
  int top, bottom;  // screen rows top..bottom-1
  int firstRow, lastRow;  // map rows to visit
};

struct Actors {
  std::array<int, kActorSlots> order{};
  int count = 0;
};

// Row by row, left to right, and on a shared cell the higher index first.
Actors actorsInView(const GameState& g, const View& view) {
  Actors out;
  const int n = std::clamp<int>(g.actorCount, 0, kActorSlots);
  for (int i = n - 1; i >= 0; --i) {
    const Actor& a = g.actors[static_cast<size_t>(i)];
    if (view.holds(a.tileX, a.tileY))
      out.order[static_cast<size_t>(out.count++)] = i;
  }
  std::stable_sort(out.order.begin(), out.order.begin() + out.count, [&g](int p, int q) {
    const Actor &a = g.actors[static_cast<size_t>(p)], &b = g.actors[static_cast<size_t>(q)];
    return a.tileY != b.tileY ? a.tileY < b.tileY : a.tileX < b.tileX;
  });
  return out;
}

bool isSquare(std::span<const uint8_t> block) { return is16x16(block.data()); }

// Strips need every block of the frame to be a 16x16 square; other shapes
// (never cut by the sheet loader) make the frame one strip.
bool onlySquareBlocks(const GameState& g, const Actors& actors) {
  for (int v = 0; v < kFirstEmptyTileValue; ++v)
    if (!isSquare(*mapTileBlock(g, static_cast<uint8_t>(v)))) return false;
  for (int k = 0; k < actors.count; ++k) {
    const int i = actors.order[static_cast<size_t>(k)];
    if (i == 0 && g.dottedPlayer != 0) continue;
    if (auto block = actorFrameBlock(g, i); block && !isSquare(*block)) return false;
  }
  return true;
}

void drawBlock(GameState& g, std::span<const uint8_t> block, int x, int y, const Strip& strip, uint8_t key) {
  if (isSquare(block))
    putTile16InRows(g.frameBuffer, block.data() + 4, x, y, strip.top, strip.bottom, key);
  else  // only ever in a whole-screen strip
    putImage(g.frameBuffer, block, static_cast<int16_t>(x), static_cast<int16_t>(y), key);
}

void dot(GameState& g, int x, int y, const Strip& strip) {
  if (y >= strip.top && y < strip.bottom) setPixel(g.frameBuffer, static_cast<int16_t>(x), static_cast<int16_t>(y), g.keyColour);
}

void drawTileRows(GameState& g, const View& view, const Strip& strip, int layer) {
  const bool wallDots = layer == 2 && g.editorMode == 1;
  for (int y = strip.firstRow; y <= strip.lastRow; ++y) {
    const int sy = view.screenY(y);
    for (int x = view.x0; x <= view.x1; ++x) {
      const int sx = view.screenX(x);
      if (auto block = mapTileBlock(g, g.tileMap.at(x, y, layer))) drawBlock(g, *block, sx, sy, strip, 0);
      if (wallDots && g.tileMap.at(x, y, 3) == 1) dot(g, sx + 8, sy + 8, strip);
    }
  }
}

void drawActors(GameState& g, const View& view, const Strip& strip, const Actors& actors) {
  for (int k = 0; k < actors.count; ++k) {
    const int i = actors.order[static_cast<size_t>(k)];
    const Actor& a = g.actors[static_cast<size_t>(i)];
    const int sx = view.screenX(a.tileX), sy = view.screenY(a.tileY);
    if (i == 0 && g.dottedPlayer != 0) {
      for (int u = 0; u < kTileSide; u += 2)
        for (int t = 0; t < kTileSide; t += 2) dot(g, sx + t, sy + u, strip);
    } else if (auto block = actorFrameBlock(g, i)) {
      drawBlock(g, *block, sx + a.pixelX, sy + a.pixelY - kActorLift, strip, static_cast<uint8_t>(g.keyColour & 0xFF));
    }
  }
}

// Layers 0 and 1 of one row of square tiles: on a cell no other write comes
// between its two tiles, so both go onto the frame in one sweep.
void drawGround(GameState& g, const View& view, const Strip& strip) {
  const int y = strip.firstRow;
  const int sy = view.screenY(y);
  const int r0 = strip.top - sy, r1 = strip.bottom - sy;
  const Row16 key = keyRow(0);
  auto tile = [&g](uint8_t v) { return v < kFirstEmptyTileValue ? &g.mapTiles[v * size_t{kTileBlockBytes} + 4] : nullptr; };
  for (int x = view.x0; x <= view.x1; ++x) {
    const uint8_t* lower = tile(g.tileMap.at(x, y, 0));
    const uint8_t* upper = tile(g.tileMap.at(x, y, 1));
    const int sx = view.screenX(x);
    if (sx < 0 || sx + kTileSide > kScreenWidth) {
      for (const uint8_t* pixels : {lower, upper})
        if (pixels) putTile16InRows(g.frameBuffer, pixels, sx, sy, strip.top, strip.bottom, 0);
      continue;
    }
    uint8_t* dst = &g.frameBuffer[static_cast<size_t>(strip.top * kScreenWidth + sx)];
    if (lower && upper)
      blendLayeredRows<2>(dst, {lower, upper}, r0, r1, key);
    else if (lower || upper)
      blendLayeredRows<1>(dst, {lower ? lower : upper}, r0, r1, key);
  }
}

void drawStrip(GameState& g, const View& view, const Strip& strip, const Actors& actors) {
  drawTileRows(g, view, strip, 0);
  drawTileRows(g, view, strip, 1);
  drawActors(g, view, strip, actors);
  drawTileRows(g, view, strip, 2);
}

// A strip of one row of cells, all blocks square.
void drawRowStrip(GameState& g, const View& view, const Strip& strip, const Actors& actors) {
  drawGround(g, view, strip);
  drawActors(g, view, strip, actors);
  drawTileRows(g, view, strip, 2);
}

}  // namespace

ViewCells viewCells(int cameraX, int cameraY) {
  return {std::max(0, cameraX - kViewColumnsBefore), std::min(99, cameraX + kViewColumnsAfter),
          std::max(0, cameraY - kViewRowsBefore), std::min(99, cameraY + kViewRowsAfter)};
}

CameraPlace clampedCamera(const GameState& g) {
  const Actor& player = g.actors[0];
  CameraPlace c{g.cameraX, g.cameraY, player.pixelX, player.pixelY};
  // Past either end of its range the camera stops at that end, without scroll.
  auto clampAxis = [](int16_t& camera, int16_t& scroll, int largest) {
    if (camera < 0 || camera > largest - 1) {
      camera = camera < 0 ? int16_t{0} : static_cast<int16_t>(largest);
      scroll = 0;
    }
  };
  clampAxis(c.cameraX, c.scrollX, kLargestCameraX);
  clampAxis(c.cameraY, c.scrollY, kLargestCameraY);
  return c;
}

void clampCamera(GameState& g) {
  const CameraPlace c = clampedCamera(g);
  g.cameraX = c.cameraX;
  g.cameraY = c.cameraY;
  g.scrollX = c.scrollX;
  g.scrollY = c.scrollY;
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
  const Actors actors = actorsInView(g, view);
  if (!onlySquareBlocks(g, actors)) {
    drawStrip(g, view, {0, kScreenHeight, view.y0, view.y1}, actors);
    return;
  }
  // Strips: above the first row of cells, one per row, below the last row.
  int top = 0;
  for (int y = view.y0; y <= view.y1 + 1 && top < kScreenHeight; ++y) {
    const int rowTop = y <= view.y1 ? view.screenY(y) : kScreenHeight;
    if (rowTop > top) {
      drawStrip(g, view, {top, std::min(rowTop, kScreenHeight), 1, 0}, actors);  // no cells, only characters
      top = rowTop;
    }
    if (y > view.y1) break;
    const int rowBottom = std::min(rowTop + kTileSide, kScreenHeight);
    if (rowBottom > top) {
      drawRowStrip(g, view, {top, rowBottom, y, y}, actors);
      top = rowBottom;
    }
  }
}

}  // namespace qm
