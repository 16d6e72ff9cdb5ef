#pragma once
// What the conversion checks in its two sheet pictures before it writes
// anything: a picture it would not read as meant is refused, and a palette
// whose key colour has moved is warned of.
#include <cstdint>
#include <span>
#include <string_view>

#include "core/run_context.h"

namespace qm {

// Throws FatalError(IllegalFunctionCall) naming the file, what it is and a
// command that makes a usable one, unless the picture is an uncompressed
// 8-bit BMP of 320 x 400, bottom row first, with 256 colours.
void refuseUnusableSheet(const Game& g, std::string_view name, std::span<const uint8_t> bytes);

// After tiles\tiles.bmp (`tilesBmp`, a picture refuseUnusableSheet let
// through) is drawn and its colours are in basePalette, before anything
// is written: warns on standard error when
// the key colour (pixel 288, 169) is not entry 0, or when colours that the
// old sheets drew now lie at other entries, such as an opaque duplicate of
// the key colour merged into it by a program that sorts palettes.
void warnOfMovedColours(Game& g, std::span<const uint8_t> tilesBmp);

}  // namespace qm
