#include "script/command_support.h"

#include <cstdio>
#include <string>

#include "script/arguments.h"
#include "script/script_problems.h"

namespace qm {

std::optional<int16_t> roundedArgument(GameState& g, std::string_view keyword, double value) {
  std::optional<int16_t> r = rounded16(value);
  if (!r) {
    char text[64];
    std::snprintf(text, sizeof text, "%g", value);
    reportScriptProblem(g, std::string(keyword) + ": " + text + " lies outside the 16-bit range; line ignored");
  }
  return r;
}

bool withinRange(GameState& g, std::string_view keyword, std::string_view what, int value, int lo, int hi) {
  if (value >= lo && value <= hi) return true;
  reportScriptProblem(g, std::string(keyword) + ": " + std::string(what) + " " + std::to_string(value) +
                             " outside " + std::to_string(lo) + ".." + std::to_string(hi) + "; line ignored");
  return false;
}

Actor* currentCharacter(GameState& g, std::string_view keyword) {
  if (g.currentActor >= 1 && g.currentActor <= kActorSlots) return &g.actors[static_cast<size_t>(g.currentActor - 1)];
  reportScriptProblem(g, std::string(keyword) + ": no character chosen (setcharacter 1..16 first); line ignored");
  return nullptr;
}

}  // namespace qm
