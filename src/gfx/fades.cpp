/*
 * Fades the screen by rewriting workPalette in steps and presenting each step, while basePalette
 * stays the unchanged target or starting point. brightenToBasePalette climbs from what workPalette
 * holds, so blackOutForFadeIn has to run before it.
 */
#include "gfx/fades.h"

#include <algorithm>

#include "gfx/frame_library.h"
#include "gfx/palette.h"
#include "platform/platform.h"

namespace qm {

namespace {

void showFadePass(Game& g) {
  showPalette(g, g.workPalette);
  g.run.platform->presentPalettePass();
}

// One pass towards basePalette: each component doubles, capped at its target.
bool brightenPass(GameState& g) {
  bool pending = false;
  for (size_t i = 0; i < 256; ++i) {
    const Components target = splitColour(g.basePalette[i]);
    const Components now = splitColour(g.workPalette[i]);
    // From 1 towards 63 a component goes 2, 4, 8, 16, 32, 63, which takes six passes; a target of
    // 0 is reached in the first.
    const int32_t red = std::min(now.red * 2, target.red);
    const int32_t green = std::min(now.green * 2, target.green);
    const int32_t blue = std::min(now.blue * 2, target.blue);
    g.workPalette[i] = joinColour(red, green, blue);
    pending = pending || red < target.red || green < target.green || blue < target.blue;
  }
  return pending;
}

// One pass towards black: each component above 0 halves.
bool darkenPass(GameState& g) {
  bool pending = false;
  auto halve = [](int32_t c) { return c > 0 ? c / 2 : c; };
  for (size_t i = 0; i < 256; ++i) {
    const Components now = splitColour(g.workPalette[i]);
    const Components next{halve(now.red), halve(now.green), halve(now.blue)};
    g.workPalette[i] = joinColour(next.red, next.green, next.blue);
    // Done once no component is above 1: 63 goes 31, 15, 7, 3, 1 in five passes.
    pending = pending || next.red >= 2 || next.green >= 2 || next.blue >= 2;
  }
  return pending;
}

}  // namespace

void blackOutForFadeIn(Game& g) {
  clearFrame(g.run.platform->videoMemory(), 0);
  for (int i = 0; i < 256; ++i) {
    // Starts at 1 because doubling 0 stays 0, and the climb to a brighter target would not end.
    g.workPalette[static_cast<size_t>(i)] = joinColour(1, 1, 1);
    g.run.platform->setColourRegister(i, 0, 0, 0);
  }
}

void brightenToBasePalette(Game& g) {
  bool pending = true;
  while (pending) {
    pending = brightenPass(g);
    showFadePass(g);
  }
}

void fadeOutToStatus(Game& g) {
  g.workPalette = g.basePalette;
  bool pending = true;
  while (pending) {
    pending = darkenPass(g);
    showFadePass(g);
  }
  // The remaining picture is wiped before the new palette is shown, or it would reappear in the
  // wrong colours.
  clearFrame(g.run.platform->videoMemory(), 0);
  readPaletteFile(g, "tiles\\stats.pal", g.workPalette);
  showPalette(g, g.workPalette);
}

}  // namespace qm
