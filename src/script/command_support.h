#pragma once
// Checks shared by the command and condition handlers, and the texts of the
// problems they find (the checker tells the same texts).
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/run_context.h"
#include "script/parsed_line.h"

namespace qm {

std::string outside16BitsText(std::string_view keyword, double value);
std::string outsideRangeText(std::string_view keyword, std::string_view what, int value, int lo, int hi);
std::string noCharacterText(std::string_view keyword);
inline constexpr const char* kSwitchInsideSwitchedText =
    "switchscript: not allowed inside a switched script; line ignored";

// The game names of the files "switchscript" and "displayimage" open.
std::string scriptFileName(std::string_view name);
std::string pictureName(std::string_view name);

// While parsing: the value rounded into 16 bits, or nothing (the line refused).
std::optional<int16_t> roundedArgument(ParsedLine& p, std::string_view keyword, double value);
// While parsing: whether lo <= value <= hi; refuses the line if not.
bool withinRange(ParsedLine& p, std::string_view keyword, std::string_view what, int value, int lo, int hi);
// "lokal (n)=v" and "iflokal (n)=v": the index 0..99 and the value 0..255
// into numbers[0] and [1]; a line without ")=" is refused with the keyword
// and `withoutSeparator`, what then becomes of it.
void parseLokalArguments(const KeywordLine& line, ParsedLine& p, std::string_view keyword,
                         std::string_view withoutSeparator);

// While applying, where the state decides: each reports the faulty line at
// once and answers whether it may go on.
std::optional<int16_t> roundedArgument(Game& g, std::string_view keyword, double value);
bool withinRange(Game& g, std::string_view keyword, std::string_view what, int value, int lo, int hi);
// Whether currentActor chooses a character (1..16); reported if not.
bool characterChosen(Game& g, std::string_view keyword);
// The actor of currentActor; only after characterChosen.
Actor& currentCharacter(GameState& g);

}  // namespace qm
