/*
 * Builds the problem texts and runs the argument checks that command and condition handlers share.
 * A check comes in two forms using one text: given a ParsedLine it stores the problem and refuses
 * the line, given a Game it reports at once. Neither form stops the caller, which has to return on
 * an empty result or false.
 */
#include "script/command_support.h"

#include <cstdio>
#include <string>

#include "script/arguments.h"
#include "script/script_problems.h"

namespace qm {

std::string outside16BitsText(std::string_view keyword, double value) {
  char text[64];
  // %g keeps six significant digits, so 40000 prints as 40000 but 1234567 as 1.23457e+06.
  std::snprintf(text, sizeof text, "%g", value);
  return std::string(keyword) + ": " + text + " lies outside the 16-bit range; line ignored";
}

std::string outsideRangeText(std::string_view keyword, std::string_view what, int value, int lo, int hi) {
  return std::string(keyword) + ": " + std::string(what) + " " + std::to_string(value) + " outside " +
         std::to_string(lo) + ".." + std::to_string(hi) + "; line ignored";
}

std::string noCharacterText(std::string_view keyword) {
  return std::string(keyword) + ": no character chosen (setcharacter 1..16 first); line ignored";
}

std::string scriptFileName(std::string_view name) { return "script\\" + std::string(name); }
std::string pictureName(std::string_view name) { return "tiles\\" + std::string(name) + ".bmp"; }

std::optional<int16_t> roundedArgument(ParsedLine& p, std::string_view keyword, double value) {
  std::optional<int16_t> r = rounded16(value);
  if (!r) p.refuse(outside16BitsText(keyword, value));
  return r;
}

bool withinRange(ParsedLine& p, std::string_view keyword, std::string_view what, int value, int lo, int hi) {
  if (value >= lo && value <= hi) return true;
  p.refuse(outsideRangeText(keyword, what, value, lo, hi));
  return false;
}

void parseLokalArguments(const KeywordLine& line, ParsedLine& p, std::string_view keyword,
                         std::string_view withoutSeparator) {
  const long k = static_cast<long>(line.keywordLength);
  // Positions count from 1, which leaves 0 free to mean no match. In "lokal (12)=7" the match is
  // at 10, the index is read from 5 + 3 = 8 and the value from 10 + 2 = 12.
  const size_t at = lastMatch(line.text, ")=", k, static_cast<long>(line.length()) - 2);
  if (at == 0) {
    p.refuse(std::string(keyword) + ": no \")=\" found; " + std::string(withoutSeparator));
    return;
  }
  std::optional<int16_t> n = roundedArgument(p, keyword, leadingNumber(fromPosition(line.text, line.keywordLength + 3)));
  // Both numbers are rounded before either is tested, so one line can collect two 16-bit problems;
  // the range tests stop at the first failure.
  std::optional<int16_t> v = roundedArgument(p, keyword, leadingNumber(fromPosition(line.text, at + 2)));
  if (!n || !v || !withinRange(p, keyword, "index", *n, 0, 99) || !withinRange(p, keyword, "value", *v, 0, 255))
    return;
  p.numbers = {*n, *v, 0, 0};
}

std::optional<int16_t> roundedArgument(Game& g, std::string_view keyword, double value) {
  std::optional<int16_t> r = rounded16(value);
  if (!r) reportScriptProblem(g, outside16BitsText(keyword, value));
  return r;
}

bool withinRange(Game& g, std::string_view keyword, std::string_view what, int value, int lo, int hi) {
  if (value >= lo && value <= hi) return true;
  reportScriptProblem(g, outsideRangeText(keyword, what, value, lo, hi));
  return false;
}

bool characterChosen(Game& g, std::string_view keyword) {
  if (g.currentActor >= 1 && g.currentActor <= kActorSlots) return true;
  reportScriptProblem(g, noCharacterText(keyword));
  return false;
}

// currentActor counts from 1 and the array from 0, so character 1 is actors[0]. There is no check
// here: a currentActor of 0 would index far outside the array.
Actor& currentCharacter(GameState& g) { return g.actors[static_cast<size_t>(g.currentActor - 1)]; }

}  // namespace qm
