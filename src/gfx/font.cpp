#include "gfx/font.h"

namespace qm {

void loadFont(GameState& /*g*/) {}
void setTextColours(GameState& /*g*/, int16_t /*ink*/, int16_t /*background*/, int16_t /*spacing*/) {}
void drawText(GameState& /*g*/, std::string_view /*text*/, int16_t /*x*/, int16_t /*y*/) {}
void drawRectOutline(GameState& /*g*/, int16_t /*x1*/, int16_t /*y1*/, int16_t /*x2*/, int16_t /*y2*/, int16_t /*colour*/) {}

}  // namespace qm
