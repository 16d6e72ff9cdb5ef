#include "input/action_keys.h"

namespace qm {

void textBoxKeys(GameState& /*g*/) {}
void playKeys(GameState& /*g*/) {}

}  // namespace qm
