#pragma once
// The check shared by the map save's refusal tests: saveMap must leave the
// old map whole whenever it fails.
#include "support/temp_game.h"

namespace qm::test {

// The save ends with a file access error naming maps\rpgmap.dat.
void expectSaveRefusedKeepingOldMap(HeadlessGame& game);

}  // namespace qm::test
