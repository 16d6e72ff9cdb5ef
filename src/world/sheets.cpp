#include "world/sheets.h"

namespace qm {

void loadTileSheets(GameState& /*g*/) {}
void loadPortraits(GameState& /*g*/) {}
void convertSheets(GameState& /*g*/) {}

}  // namespace qm
