#include "world/behaviours.h"

namespace qm {

void updateBehaviours(GameState& /*g*/) {}
void findTalkTarget(GameState& /*g*/) {}

}  // namespace qm
