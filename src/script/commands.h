#pragma once
// Script command lines: parsed from the line alone, then applied.
#include <string_view>
#include <vector>

#include "core/run_context.h"
#include "script/parsed_line.h"

namespace qm {

// The keyword, arguments and problems of a lower-cased command line.
ParsedLine parseCommand(std::string_view line);
// Carries out a parsed command line: tells its problems (once a character is
// chosen, for the commands on one) and applies it unless they refuse it. An
// unknown keyword does nothing.
void applyCommand(Game& g, const ParsedLine& p);
// Both steps in one.
void executeCommand(Game& g, std::string_view line);

// The keyword of a parsed line's entry (empty for an unknown keyword).
std::string_view commandKeyword(const ParsedLine& p);
// Whether the command works on the current character.
bool commandNeedsCharacter(const ParsedLine& p);
// The keywords of the command table, in its order.
std::vector<std::string_view> commandKeywords();

}  // namespace qm
