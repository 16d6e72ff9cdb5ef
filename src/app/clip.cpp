#include "app/clip.h"

namespace qm {

void playClip(GameState& /*g*/) {}

}  // namespace qm
