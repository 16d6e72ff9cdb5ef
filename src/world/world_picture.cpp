/*
 * Spares the drawing of a world that looks as it did last time. drawWorldOnClearedFrame compares
 * the clamped scene, the view, the cells, the actors and the tile blocks with those kept in
 * g.run.worldPicture, and copies the kept picture on a full match. Otherwise it draws and
 * refreshes what was kept. Whatever else drawWorld comes to read must be both compared and kept
 * here, or a stale picture is shown.
 */
#include "world/world_picture.h"

#include <algorithm>
#include <bitset>
#include <cstring>
#include <memory>

#include "gfx/frame_library.h"

namespace qm {

namespace {

using Scene = WorldPicture::Scene;

// The camera as drawWorld clamps it; g itself keeps its camera until drawn.
Scene sceneOf(const GameState& g) {
  // Scroll counts as 0 while locked, so that a scroll changing underneath does not force a new
  // drawing.
  const bool locked = g.cameraLocked == 1;
  const CameraPlace camera = clampedCamera(g);
  Scene s;
  s.cameraX = camera.cameraX;
  s.cameraY = camera.cameraY;
  s.scrollX = locked ? int16_t{0} : camera.scrollX;
  s.scrollY = locked ? int16_t{0} : camera.scrollY;
  s.keyColour = g.keyColour;
  s.actorCount = std::clamp<int>(g.actorCount, 0, kActorSlots);
  s.editor = g.editorMode == 1;
  s.dottedPlayer = g.dottedPlayer != 0;
  return s;
}

// Layers 0 to 2, and the walls where the editor dots them.
int layersRead(const Scene& s) { return s.editor ? 4 : 3; }

bool sameBytes(std::span<const uint8_t> a, const uint8_t* b) { return std::memcmp(a.data(), b, a.size()) == 0; }

// Sixteen cells of each column, from the view's first row (a view has at
// most fifteen rows; at the map's foot the sixteen end with the column).
bool sameCells(const GameState& g, const WorldPicture& p, const ViewCells& view, const Scene& s) {
  constexpr size_t kRun = 16;
  // Entry 0 of a column is y -1, hence the + 1: y0 = 5 compares entries 6 to 21, which are y 5 to
  // 20. Cells below the view may be among them; a change there costs only a needless drawing.
  const size_t from = std::min<size_t>(static_cast<size_t>(view.y0 + 1), TileMap::kSide - kRun);
  for (int layer = 0; layer < layersRead(s); ++layer)
    for (int x = view.x0; x <= view.x1; ++x)
      if (std::memcmp(&g.tileMap.column(x, layer)[from], &p.cells.column(x, layer)[from], kRun) != 0) return false;
  return true;
}

// Where the blocks of shown run k lie in the tile tables.
struct ByteRange {
  size_t from, bytes;
};
ByteRange shownBytes(const WorldPicture& p, int k) {
  const WorldPicture::ValueRun run = p.shownRuns[static_cast<size_t>(k)];
  return {size_t{run.first} * kTileBlockBytes, static_cast<size_t>(run.end - run.first) * kTileBlockBytes};
}

// Holds only if shownRuns fits the present view and cells, so the caller checks shownKept first.
bool sameTiles(const GameState& g, const WorldPicture& p) {
  for (int k = 0; k < p.shownRunCount; ++k) {
    const ByteRange r = shownBytes(p, k);
    if (std::memcmp(g.mapTiles.data() + r.from, p.tiles.data() + r.from, r.bytes) != 0) return false;
  }
  return true;
}

// The block a character in view draws: nothing for the dotted player's lattice.
std::optional<std::span<const uint8_t>> drawnBlock(const GameState& g, const Scene& s, int i) {
  return i == 0 && s.dottedPlayer ? std::nullopt : actorFrameBlock(g, i);
}

// Needs equal scenes, since entries of p.actors past the kept count are out of date. An actor that
// stays outside the view may move without being noticed.
bool sameActors(const GameState& g, const WorldPicture& p, const ViewCells& view, const Scene& s) {
  for (int i = 0; i < s.actorCount; ++i) {
    const Actor& a = g.actors[static_cast<size_t>(i)];
    const WorldPicture::ActorLook& kept = p.actors[static_cast<size_t>(i)];
    const bool inView = view.holds(a.tileX, a.tileY);
    if (inView != kept.inView) return false;
    if (!inView) continue;
    if (a.tileX != kept.tileX || a.tileY != kept.tileY || a.pixelX != kept.pixelX || a.pixelY != kept.pixelY)
      return false;
    const auto block = drawnBlock(g, s, i);
    if (block.has_value() != kept.hasBlock || (block && !sameBytes(*block, kept.block.data()))) return false;
  }
  return true;
}

void keepActors(const GameState& g, WorldPicture& p, const ViewCells& view, const Scene& s) {
  for (int i = 0; i < s.actorCount; ++i) {
    const Actor& a = g.actors[static_cast<size_t>(i)];
    WorldPicture::ActorLook& kept = p.actors[static_cast<size_t>(i)];
    kept.inView = view.holds(a.tileX, a.tileY);
    kept.tileX = a.tileX, kept.tileY = a.tileY, kept.pixelX = a.pixelX, kept.pixelY = a.pixelY;
    const auto block = kept.inView ? drawnBlock(g, s, i) : std::nullopt;
    kept.hasBlock = block.has_value();
    // Without a block the old bytes stay behind; hasBlock keeps sameActors from reading them.
    if (block) std::copy(block->begin(), block->end(), kept.block.begin());
  }
}

// The tile values the view's cells name, as runs.
void findShownTiles(const GameState& g, WorldPicture& p, const ViewCells& view) {
  std::bitset<kFirstEmptyTileValue> shown;
  for (int layer = 0; layer < 3; ++layer)
    for (int x = view.x0; x <= view.x1; ++x)
      for (int y = view.y0; y <= view.y1; ++y) {
        const uint8_t v = g.tileMap.at(x, y, layer);
        if (v < kFirstEmptyTileValue) shown.set(v);
      }
  p.shownRunCount = 0;
  for (size_t v = 0; v < kFirstEmptyTileValue;) {
    if (!shown[v]) {
      ++v;
      continue;
    }
    // Values 1, 2 and 5 give the runs [1, 3) and [5, 6). A gap parts any two runs, so slots for
    // half the values plus one are enough.
    size_t end = v + 1;
    while (end < kFirstEmptyTileValue && shown[end]) ++end;
    p.shownRuns[static_cast<size_t>(p.shownRunCount++)] = {static_cast<uint8_t>(v), static_cast<uint8_t>(end)};
    v = end;
  }
}

void keepShownTiles(const GameState& g, WorldPicture& p) {
  for (int k = 0; k < p.shownRunCount; ++k) {
    const ByteRange r = shownBytes(p, k);
    std::memcpy(p.tiles.data() + r.from, g.mapTiles.data() + r.from, r.bytes);
  }
}

}  // namespace

void drawWorldOnClearedFrame(Game& g) {
  if (!g.run.worldPicture) g.run.worldPicture = std::make_shared<WorldPicture>();
  WorldPicture& p = *g.run.worldPicture;
  const Scene scene = sceneOf(g);
  const ViewCells view = viewCells(scene.cameraX, scene.cameraY);
  const bool cellsKept = sameCells(g, p, view, scene);
  // The values shown follow from the view's cells alone.
  const bool shownKept = p.drawn && cellsKept && view == p.view;
  if (shownKept && scene == p.scene && sameActors(g, p, view, scene) && sameTiles(g, p)) {
    // drawWorld is skipped here, so the clamping it does to g's camera has to be done separately.
    clampCamera(g);
    g.frameBuffer = p.picture;
    return;
  }
  clearFrame(g.frameBuffer, 0);
  drawWorld(g);
  p.picture = g.frameBuffer;
  p.scene = scene;
  p.view = view;
  keepActors(g, p, view, scene);
  // After a match p.cells already equals the map on the cells this view reads, even if the view
  // has moved, so the copy of the whole map can be left out.
  if (!cellsKept) p.cells = g.tileMap;
  if (!shownKept) findShownTiles(g, p, view);
  // Must follow findShownTiles, as it copies just the runs found there.
  keepShownTiles(g, p);
  p.drawn = true;
}

}  // namespace qm
