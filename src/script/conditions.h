#pragma once
// Script if-line conditions: parsed from the line alone, then tested.
#include <string_view>
#include <vector>

#include "core/run_context.h"
#include "script/parsed_line.h"

namespace qm {

// The keyword, arguments and problems of a lower-cased if-line.
ParsedLine parseCondition(std::string_view line);
// Tells the line's problems and sets scriptExecuting to 1 when the condition
// holds, else to 0 (an unknown keyword or a refused line never holds).
void applyCondition(Game& g, const ParsedLine& p);

// The keywords of the condition table, in its order.
std::vector<std::string_view> conditionKeywords();

}  // namespace qm
