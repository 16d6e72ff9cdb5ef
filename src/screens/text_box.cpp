/*
 * Paints the text box into the frame buffer from map tiles and the text lines, nine pixels apart
 * and shifted by textScroll. Drawing also sets textAtEnd, which textBoxKeys needs to stop the
 * scrolling and to allow closing.
 */
#include "screens/text_box.h"

#include <span>

#include "gfx/font.h"
#include "gfx/frame_library.h"

namespace qm {

namespace {

constexpr int kTopLeft = 108, kTopEdge = 109, kTopRight = 110, kSideEdge = 111, kBackground = 112;

void putTile(GameState& g, int slot, int x, int y) {
  const std::span<const uint8_t> block(g.mapTiles.data() + static_cast<size_t>(slot) * kTileBlockBytes, kTileBlockBytes);
  putImage(g.frameBuffer, block, static_cast<int16_t>(x), static_cast<int16_t>(y), 0);
}

bool blankLine(const GameState& g, int index) {
  if (index < 0 || index >= static_cast<int>(g.textLines.size())) return true;
  for (char c : g.textLines[static_cast<size_t>(index)])
    if (c != ' ') return false;
  return true;
}

}  // namespace

void drawTextBox(GameState& g) {
  for (int y = 147; y <= 195; y += 16)
    for (int x = 23; x <= 279; x += 16) putTile(g, kBackground, x, y);

  setTextColours(g, -1, -1, 0);
  const int scroll = g.textScroll;
  const int first = scroll >= 0 ? scroll / 9 : -((-scroll + 8) / 9);
  for (int i = first; i <= first + 6; ++i)
    if (i >= 0 && i < static_cast<int>(g.textLines.size()))
      drawText(g, view(g.textLines[static_cast<size_t>(i)]), 31, static_cast<int16_t>(9 * i - scroll + 151));
  // Lines past the array count as blank, so the end is found even when the last line holds text.
  g.textAtEnd = blankLine(g, first + 5) ? 1 : 0;

  // The frame goes over the text, which scrolls away under the top edge.
  putTile(g, kTopLeft, 15, 139);
  putTile(g, kTopRight, 287, 139);
  for (int x = 23; x <= 279; x += 16) putTile(g, kTopEdge, x, 139);
  for (int y = 155; y <= 187; y += 16) {
    putTile(g, kSideEdge, 15, y);
    putTile(g, kSideEdge, 287, y);
  }
}

}  // namespace qm
