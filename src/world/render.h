#pragma once
// Drawing the map layers and the characters.
#include <cstdint>
#include <optional>
#include <span>

#include "core/game_state.h"

namespace qm {

// The view: 15 rows of 22 cells around the camera's cell.
inline constexpr int kViewRowsBefore = 1, kViewRowsAfter = 13;
inline constexpr int kViewColumnsBefore = 1, kViewColumnsAfter = 20;
inline constexpr int kLargestCameraX = 80, kLargestCameraY = 87;
inline constexpr int kFirstEmptyTileValue = 126;  // 126..254 name no tile image: nothing is drawn
inline constexpr uint8_t kNoTile = 255;
inline constexpr int kActorLift = 6;  // characters stand 6 pixels above their position

// The map cells the view visits around the camera's cell, cut to the map
// (bounds inclusive).
struct ViewCells {
  int x0, x1, y0, y1;
  bool holds(int x, int y) const { return x >= x0 && x <= x1 && y >= y0 && y <= y1; }
  bool operator==(const ViewCells&) const = default;
};
ViewCells viewCells(int cameraX, int cameraY);

// The camera cell kept on the map and the scroll taken from the player's
// offsets (steps 1 and 2 of a frame); clampCamera stores them in g.
struct CameraPlace {
  int16_t cameraX, cameraY, scrollX, scrollY;
};
CameraPlace clampedCamera(const GameState& g);
void clampCamera(GameState& g);
// The 260-byte mapTiles slot of a layer value, or nothing for 126..255.
std::optional<std::span<const uint8_t>> mapTileBlock(const GameState& g, uint8_t value);
// The characterFrames slot actor i shows now, or nothing when its sheet,
// frame or walk image lies outside the tables.
std::optional<std::span<const uint8_t>> actorFrameBlock(const GameState& g, int i);

void drawWorld(GameState& g);

}  // namespace qm
