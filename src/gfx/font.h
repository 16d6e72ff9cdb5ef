#pragma once
// The 8x8 bitmap font of 75 glyphs and the text and rectangle drawing built on it.
#include <cstdint>
#include <string_view>

#include "core/run_context.h"

namespace qm {

constexpr int kGlyphCount = 75;
inline constexpr const char* kFontListName = "font\\type02.txt";
inline constexpr const char* kFontPictureName = "font\\type02.bmp";

// Fills glyphChars from font\type02.txt (fields past the 75th are ignored)
// and glyphTable from font\type02.bmp, as shown on the screen.
void loadFont(Game& g);
void setTextColours(GameState& g, int16_t ink, int16_t background, int16_t spacing);
void drawText(GameState& g, std::string_view text, int16_t x, int16_t y);
void drawRectOutline(GameState& g, int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t colour);

// Top-left pixel of glyph g's square in the font picture.
constexpr int glyphOriginX(int g) { return 1 + 50 * (g / 25) + 10 * ((g % 25) % 5); }
constexpr int glyphOriginY(int g) { return 1 + 10 * ((g % 25) / 5); }

}  // namespace qm
