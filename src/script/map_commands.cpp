// Commands on the map, the script variables and the two switches.
#include <string>

#include "script/arguments.h"
#include "script/command_handlers.h"
#include "script/command_support.h"
#include "script/script_problems.h"

namespace qm {

void settileCommand(GameState& g, const CommandLine& line) {
  if (line.length() < 9) {
    reportScriptProblem(g, "settile: the line is shorter than 9 characters; line ignored");
    return;
  }
  // Positions 1..9 are the keyword, its blank and the opening parenthesis.
  const std::string_view a = fromPosition(line.text, 10);
  double values[4] = {0, 0, 0, 0};  // x, y, layer, tile
  size_t separators = 0, afterFirst = 0, afterSecond = 0;
  for (size_t i = 0; i + 1 < a.size(); ++i) {
    if (a[i] != ';') continue;
    ++separators;
    if (separators == 1) {
      values[0] = leadingNumber(a);
      afterFirst = i + 1;
    } else if (separators == 2) {
      values[1] = leadingNumber(a.substr(afterFirst));
      afterSecond = i + 1;
    } else if (separators == 3) {
      values[2] = leadingNumber(a.substr(afterSecond));
      values[3] = leadingNumber(a.substr(i + 1));
    }
  }
  // Still carried out as written: the values behind a missing ";" are 0.
  if (separators < 3)
    reportScriptProblem(g, "settile: " + std::to_string(separators) +
                               " of the 3 \";\" separators; the values behind the missing ones are 0");
  int16_t cell[4];
  for (int k = 0; k < 4; ++k) {
    std::optional<int16_t> r = roundedArgument(g, "settile", values[k]);
    if (!r) return;
    cell[k] = *r;
  }
  if (!withinRange(g, "settile", "column", cell[0], -1, 100) || !withinRange(g, "settile", "row", cell[1], -1, 100) ||
      !withinRange(g, "settile", "layer", cell[2], 0, 3) || !withinRange(g, "settile", "tile", cell[3], 0, 255))
    return;
  g.tileMap.at(cell[0], cell[1], cell[2]) = static_cast<uint8_t>(cell[3]);
}

void lokalCommand(GameState& g, const CommandLine& line) {
  const long k = static_cast<long>(line.keywordLength);
  const size_t p = lastMatch(line.text, ")=", k, static_cast<long>(line.length()) - 2);
  if (p == 0) {
    reportScriptProblem(g, "lokal: no \")=\" found; line ignored");
    return;
  }
  std::optional<int16_t> n = roundedArgument(g, "lokal", leadingNumber(fromPosition(line.text, k + 3)));
  if (!n) return;
  std::optional<int16_t> v = roundedArgument(g, "lokal", leadingNumber(fromPosition(line.text, p + 2)));
  if (!v) return;
  if (!withinRange(g, "lokal", "index", *n, 0, 99) || !withinRange(g, "lokal", "value", *v, 0, 255)) return;
  g.lokal[static_cast<size_t>(*n)] = static_cast<uint8_t>(*v);
}

void switchOffKeyboardCommand(GameState& g, const CommandLine&) { g.keyboardEnabled = 0; }
void switchOnKeyboardCommand(GameState& g, const CommandLine&) { g.keyboardEnabled = 1; }
void switchOffGhostModeCommand(GameState& g, const CommandLine&) { g.ghostMode = 0; }
void switchOnGhostModeCommand(GameState& g, const CommandLine&) { g.ghostMode = 1; }

}  // namespace qm
