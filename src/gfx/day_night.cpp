#include "gfx/day_night.h"

namespace qm {

void updateDayNight(GameState& /*g*/) {}

}  // namespace qm
