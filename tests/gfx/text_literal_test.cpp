// drawText against the literal drawing on random fonts, texts and places:
// byte for byte in every colour mode, on and off the screen's edges.
#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>

#include "gfx/font.h"
#include "oracles/literal_text.h"

namespace qm {
namespace {

TEST(TextLiteral, MatchesTheLiteralDrawingOnRandomTexts) {
  std::mt19937 rng(31);
  auto pick = [&rng](int lo, int hi) { return lo + static_cast<int>(rng() % static_cast<unsigned>(hi - lo + 1)); };
  const std::string letters = "()XYpos0123456789ab";
  auto g = std::make_unique<Game>();
  for (int trial = 0; trial < 300; ++trial) {
    // Names of one letter, now and then shared by two glyphs, or longer or empty ones that never match.
    for (std::string& name : g->glyphChars) {
      const int kind = pick(0, 9);
      name = kind == 0 ? "" : kind == 1 ? "ab" : std::string(1, letters[static_cast<size_t>(pick(0, 18))]);
    }
    for (int16_t& cell : g->glyphTable) cell = static_cast<int16_t>(pick(0, 2) == 0 ? 2 : pick(-1, 3));
    for (int16_t& colour : g->textGradient) colour = static_cast<int16_t>(pick(0, 600));
    std::string text;
    for (int n = pick(0, 24); n > 0; --n) text += letters[static_cast<size_t>(pick(0, 18))];
    const int16_t ink = static_cast<int16_t>(pick(0, 1) ? -1 : pick(0, 300));
    const int16_t background = static_cast<int16_t>(pick(0, 1) ? 0 : pick(-2, 300));
    setTextColours(*g, ink, background, static_cast<int16_t>(pick(-9, 4)));
    const auto x = static_cast<int16_t>(pick(0, 3) == 0 ? pick(-200, 330) : pick(0, 300));
    const auto y = static_cast<int16_t>(pick(0, 3) == 0 ? pick(-10, 205) : pick(0, 190));
    for (uint8_t& b : g->frameBuffer) b = static_cast<uint8_t>(pick(0, 255));
    auto literal = std::make_unique<Game>(*g);
    drawText(*g, text, x, y);
    oracle::drawTextLiteral(*literal, text, x, y);
    ASSERT_EQ(g->frameBuffer, literal->frameBuffer)
        << "trial " << trial << ": \"" << text << "\" at " << x << ", " << y << ", ink " << ink;
  }
}

}  // namespace
}  // namespace qm
