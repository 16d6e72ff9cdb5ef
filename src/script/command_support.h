#pragma once
// Checks shared by the command and condition handlers: each reports the
// faulty line and answers whether it may go on.
#include <cstdint>
#include <optional>
#include <string_view>

#include "core/game_state.h"

namespace qm {

// The value rounded into 16 bits, or nothing (reported) when it does not fit.
std::optional<int16_t> roundedArgument(GameState& g, std::string_view keyword, double value);
// Whether lo <= value <= hi; reports "KEYWORD: WHAT V outside LO..HI" if not.
bool withinRange(GameState& g, std::string_view keyword, std::string_view what, int value, int lo, int hi);
// The actor of currentActor (1..16), or nullptr (reported) when none is chosen.
Actor* currentCharacter(GameState& g, std::string_view keyword);

}  // namespace qm
