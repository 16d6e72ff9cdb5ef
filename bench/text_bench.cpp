// drawText as the text box and the position line use it every frame (a box
// of five 32-character lines, gradient and plain ink; the position line)
// against the floor of every frame: one clearFrame plus one copyFrame.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "core/game_state.h"
#include "gfx/font.h"
#include "gfx/frame_library.h"
#include "screens/position_line.h"

namespace {

using namespace qm;

std::unique_ptr<GameState> fontState() {
  auto g = std::make_unique<GameState>();
  setStartValues(*g, {});
  // The place in this string is the glyph number: 'A' is glyph 0 and 'a' is glyph 26.
  const std::string chars = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789.,:;!?()'-+/";
  for (int glyph = 0; glyph < kGlyphCount; ++glyph) {
    g->glyphChars[static_cast<size_t>(glyph)] = std::string(1, chars[static_cast<size_t>(glyph)]);
    // Every third cell gets 2 and the rest 1, shifted by glyph so that neighbours differ: glyph 0
    // has its 2s at cells 0, 3, 6 and so on, 22 of the 64.
    for (int cell = 0; cell < 64; ++cell)
      g->glyphTable[static_cast<size_t>(glyph * 64 + cell)] = (cell * 7 + glyph) % 3 == 0 ? 2 : 1;
  }
  g->textGradient = {11, 12, 13, 14};
  return g;
}

// The five lines start at y 140, 150, 160, 170 and 180. The frame is not cleared between passes,
// so each pass draws over the same pixels.
void drawBox(GameState& g, int16_t ink) {
  setTextColours(g, ink, 0, 0);
  for (int16_t line = 0; line < 5; ++line)
    drawText(g, "The marsh is quiet tonight, ...", 24, static_cast<int16_t>(140 + 10 * line));
}

void BM_TextBoxGradient(benchmark::State& state) {
  auto g = fontState();
  for (auto _ : state) {
    // Ink -1 is the gradient case, which fontState's textGradient is there for; the plain case
    // passes a colour number instead.
    drawBox(*g, -1);
    benchmark::DoNotOptimize(g->frameBuffer.data());
  }
}
BENCHMARK(BM_TextBoxGradient);

void BM_TextBoxPlainInk(benchmark::State& state) {
  auto g = fontState();
  for (auto _ : state) {
    drawBox(*g, 191);
    benchmark::DoNotOptimize(g->frameBuffer.data());
  }
}
BENCHMARK(BM_TextBoxPlainInk);

void BM_PositionLine(benchmark::State& state) {
  auto g = fontState();
  // Two-digit coordinates give the line more characters to draw than single digits would.
  g->actors[0].tileX = 34;
  g->actors[0].tileY = 12;
  for (auto _ : state) {
    drawPositionLine(*g);
    benchmark::DoNotOptimize(g->frameBuffer.data());
  }
}
BENCHMARK(BM_PositionLine);

// The copy reads what the clear wrote, so watching video alone covers both steps.
void BM_FrameFloorForText(benchmark::State& state) {
  auto g = fontState();
  Screen video{};
  for (auto _ : state) {
    clearFrame(g->frameBuffer, 0);
    copyFrame(g->frameBuffer, video);
    benchmark::DoNotOptimize(video.data());
  }
}
BENCHMARK(BM_FrameFloorForText);

}  // namespace
