// Commands on the map and the two switches.
#include <string>

#include "script/arguments.h"
#include "script/command_handlers.h"
#include "script/command_support.h"

namespace qm {

void parseSettile(const KeywordLine& line, ParsedLine& p) {
  // Shorter lines end before the opening parenthesis, so there are no arguments to read.
  if (line.length() < 9) {
    p.refuse("settile: the line is shorter than 9 characters; line ignored");
    return;
  }
  // Positions 1..9 are the keyword, its blank and the opening parenthesis.
  const std::string_view a = fromPosition(line.text, 10);
  double values[4] = {0, 0, 0, 0};  // x, y, layer, tile
  size_t separators = 0, afterFirst = 0, afterSecond = 0;
  // The last character is not scanned, as it is normally the closing parenthesis. For "settile
  // (3;4;1;20)" the scan covers "3;4;1;20" and yields column 3, row 4, layer 1 and tile 20.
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
      // Nothing follows the tile to trigger its reading, so the third separator supplies both
      // layer and tile. Further separators are counted but change nothing.
      values[2] = leadingNumber(a.substr(afterSecond));
      values[3] = leadingNumber(a.substr(i + 1));
    }
  }
  // Still carried out as written: the values behind a missing ";" are 0.
  if (separators < 3)
    p.warn("settile: " + std::to_string(separators) +
           " of the 3 \";\" separators; the values behind the missing ones are 0");
  // Rounding comes first so that the limits below test the whole numbers that are stored.
  for (size_t k = 0; k < 4; ++k) {
    std::optional<int16_t> r = roundedArgument(p, "settile", values[k]);
    if (!r) return;
    p.numbers[k] = *r;
  }
  struct Limit {
    const char* what;
    int lo, hi;
  };
  // The order matches numbers[0] to numbers[3]. Column and row may be one step below 0, so
  // tileMap.at has to accept -1.
  static constexpr Limit kLimits[] = {{"column", -1, 100}, {"row", -1, 100}, {"layer", 0, 3}, {"tile", 0, 255}};
  for (size_t k = 0; k < 4; ++k)
    if (!withinRange(p, "settile", kLimits[k].what, p.numbers[k], kLimits[k].lo, kLimits[k].hi)) return;
}

void settileCommand(Game& g, const ParsedLine& p) {
  // The cast loses nothing, since parsing holds the tile to 0..255.
  g.tileMap.at(p.numbers[0], p.numbers[1], p.numbers[2]) = static_cast<uint8_t>(p.numbers[3]);
}

void switchOffKeyboardCommand(Game& g, const ParsedLine&) { g.keyboardEnabled = 0; }
void switchOnKeyboardCommand(Game& g, const ParsedLine&) { g.keyboardEnabled = 1; }
void switchOffGhostModeCommand(Game& g, const ParsedLine&) { g.ghostMode = 0; }
void switchOnGhostModeCommand(Game& g, const ParsedLine&) { g.ghostMode = 1; }

}  // namespace qm
