#pragma once
// The keys besides the arrows and Esc: text box, talking, status screen, editor.
#include <cstdint>

#include "core/run_context.h"

namespace qm {

// State A of the dispatch: a text box is open.
void textBoxKeys(GameState& g);
// State C of the dispatch, after the movement keys.
void playKeys(Game& g);

}  // namespace qm
