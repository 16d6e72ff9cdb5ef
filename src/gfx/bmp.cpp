#include "gfx/bmp.h"

namespace qm {

void loadBmp(GameState& /*g*/, std::string_view /*file*/, int16_t /*x*/, int16_t /*y*/) {}
void displayImage(GameState& /*g*/, std::string_view /*name*/) {}

}  // namespace qm
