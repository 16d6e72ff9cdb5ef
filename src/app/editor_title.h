#pragma once
// The editor's window title: the cell under the player, its four layer
// values and the tile the editor keys place. The game's screen is untouched.
#include <string>

#include "core/game_state.h"

namespace qm {

std::string editorTitleText(const GameState& g);
// Once per pass in editor mode.
void showEditorTitle(GameState& g);

}  // namespace qm
