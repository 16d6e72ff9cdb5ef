#pragma once
// The window's own small type for its state panel, apart from the game's
// font: 5 x 7 pixels for each printable ASCII character.
#include <array>
#include <cstdint>

namespace qm {

constexpr int kPanelGlyphWidth = 5;
constexpr int kPanelGlyphHeight = 7;

// Row by row from the top; bit 4 is the leftmost pixel. A character outside
// the printable ASCII range gives the glyph of "?".
const std::array<uint8_t, kPanelGlyphHeight>& panelGlyph(char c);

}  // namespace qm
