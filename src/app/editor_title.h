#pragma once
// The editor's window title: the cell under the player, its four layer
// values and the tile the editor keys place. The game's screen is untouched.
#include <string>

#include "core/run_context.h"

namespace qm {

std::string editorTitleText(const GameState& g);
// Once per pass in editor mode.
void showEditorTitle(Game& g);

}  // namespace qm
