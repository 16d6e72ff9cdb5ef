#pragma once
// The world drawn cell by cell and pass by pass as documented, with the
// literal putImage: what the fast drawWorld must match byte for byte.
#include "core/game_state.h"

namespace qm::oracle {

void drawWorldLiteral(GameState& g);

}  // namespace qm::oracle
