// The command on the script variables.
#include "script/command_handlers.h"
#include "script/command_support.h"

namespace qm {

void parseLokal(const KeywordLine& line, ParsedLine& p) { parseLokalArguments(line, p, "lokal", "line ignored"); }

void lokalCommand(Game& g, const ParsedLine& p) {
  g.lokal[static_cast<size_t>(p.numbers[0])] = static_cast<uint8_t>(p.numbers[1]);
}

}  // namespace qm
