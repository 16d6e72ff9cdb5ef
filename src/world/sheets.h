#pragma once
// Tile, character and portrait sheets read from their image-save files
// (world/sheet_conversion.h makes them from BMP pictures).
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "core/run_context.h"
#include "world/image_save.h"

namespace qm {

constexpr int kPortraitBlockBytes = 4 + 96 * 64;
inline constexpr const char* kTileSheetNames[] = {"tiles\\tiles1.bsp", "tiles\\tiles2.bsp"};
inline constexpr const char* kTilePaletteName = "tiles\\tiles.pal";

// Cuts tiles\tiles1.bsp and tiles\tiles2.bsp into characterFrames and
// mapTiles, takes textGradient and keyColour from the first sheet, and reads
// tiles\tiles.pal into basePalette (not shown). Overwrites the FrameBuffer.
void loadTileSheets(Game& g);
// loadTileSheets without the palette: the two sheets cut into their tables.
void cutTileSheets(Game& g);
// "Tiles\" + spriteFile of party member `member`, as loadPortraits reads it.
std::string portraitFileName(const GameState& g, int member);
// Reads "Tiles\" + spriteFile of each party member into its portraits slot.
void loadPortraits(Game& g);

// Grid cell (column, row) of a sheet: the 16x16 square at (17 column, 17 row).
constexpr int sheetCellX(int column) { return 17 * column; }
constexpr int sheetCellY(int row) { return 17 * row; }

}  // namespace qm
