/*
 * Parses if-lines through a keyword table and tests them against the game state, leaving the
 * answer in scriptExecuting. Parsing touches no state, but testing can: two of the conditions use
 * up the event they ask about. A test should therefore run once for each time the script reaches
 * the line.
 */
#include "script/conditions.h"

#include "script/arguments.h"
#include "script/command_support.h"
#include "script/keyword_table.h"
#include "script/script_problems.h"

namespace qm {

namespace {

void parseIflokal(const KeywordLine& line, ParsedLine& p) {
  parseLokalArguments(line, p, "iflokal", "the condition fails");
}

// The index needs no check here because parsing refuses lines outside 0..99.
bool iflokalHolds(GameState& g, const ParsedLine& p) { return g.lokal[static_cast<size_t>(p.numbers[0])] == p.numbers[1]; }

// The value after the keyword, not rounded: ifkeycode, ifplayertalksto.
void parseRealValue(const KeywordLine& line, ParsedLine& p) { p.value = leadingNumber(line.afterKeyword()); }

bool ifkeycodeHolds(GameState& g, const ParsedLine& p) { return g.scanCode == p.value; }

bool ifgamestartsHolds(GameState& g, const ParsedLine&) {
  if (g.gameJustStarted != 1) return false;
  // Clearing the flag makes the condition hold once per start; later tests fail until it is set
  // again.
  g.gameJustStarted = 0;
  return true;
}

bool ifplayertalkstoHolds(GameState& g, const ParsedLine& p) {
  // The script counts characters from 1 and talkTarget from 0, so "ifplayertalksto 5" matches
  // target 4.
  if (p.value - 1 != g.talkTarget) return false;
  // The target is copied before the reset below, and the partner's mode is saved before it is
  // replaced.
  g.talkPartner = g.talkTarget;
  if (g.talkTarget >= 0 && g.talkTarget < kActorSlots) {
    Actor& partner = g.actors[static_cast<size_t>(g.talkTarget)];
    g.savedMode = partner.mode;
    partner.mode = fixedText<6>("");
  }
  g.talkTarget = 0;
  return true;
}

// "X1;Y1:X2;Y2", scanned up to its second-to-last character.
void parseIfplayerenters(const KeywordLine& line, ParsedLine& p) {
  const std::string_view q = line.afterKeyword();
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  size_t afterFirstSemicolon = 0, afterLastColon = 0;
  bool seenSemicolon = false;
  // Writing i + 1 < size also copes with an empty text, where size - 1 would wrap around.
  for (size_t i = 0; i + 1 < q.size(); ++i) {
    if (q[i] == ':') {
      y1 = leadingNumber(q.substr(afterFirstSemicolon));
      afterLastColon = i + 1;
    } else if (q[i] == ';') {
      if (!seenSemicolon) {
        x1 = leadingNumber(q);
        afterFirstSemicolon = i + 1;
        seenSemicolon = true;
      }
      // These run at each semicolon and the last one wins. For "3;4:7;9" the first gives 3 and 4,
      // then the colon sets y1 to 4 and the second semicolon corrects the pair to 7 and 9.
      x2 = leadingNumber(q.substr(afterLastColon));
      y2 = leadingNumber(q.substr(i + 1));
    }
  }
  const double values[4] = {x1, y1, x2, y2};
  for (size_t k = 0; k < 4; ++k) {
    std::optional<int16_t> r = roundedArgument(p, "ifplayerenters", values[k]);
    if (!r) return;
    p.numbers[k] = *r;
  }
}

bool ifplayerentersHolds(GameState& g, const ParsedLine& p) {
  const Actor& player = g.actors[0];
  // Both corners belong to the area, so 3;4:7;9 includes tile 7,9. Corners given in reverse order
  // never hold.
  return p.numbers[0] <= player.tileX && player.tileX <= p.numbers[2] && p.numbers[1] <= player.tileY &&
         player.tileY <= p.numbers[3];
}

struct ConditionEntry {
  std::string_view keyword;
  void (*parse)(const KeywordLine&, ParsedLine&);  // nullptr: no arguments
  bool (*holds)(GameState&, const ParsedLine&);
};

constexpr ConditionEntry kConditions[] = {
    {"iflokal", parseIflokal, iflokalHolds},
    {"ifkeycode", parseRealValue, ifkeycodeHolds},
    {"ifgamestarts", nullptr, ifgamestartsHolds},
    {"ifplayertalksto", parseRealValue, ifplayertalkstoHolds},
    {"ifplayerenters", parseIfplayerenters, ifplayerentersHolds},
};

}  // namespace

ParsedLine parseCondition(std::string_view line) { return parseKeywordLine(kConditions, line); }

void applyCondition(Game& g, const ParsedLine& p) {
  g.scriptExecuting = 0;
  if (p.entry < 0) return;
  if (!p.problems.empty()) reportScriptProblems(g, p.problems);
  // The order matters: usable is tested first because a refused line may hold unchecked numbers,
  // and holds may change the state.
  if (p.usable && kConditions[p.entry].holds(g, p)) g.scriptExecuting = 1;
}

std::vector<std::string_view> conditionKeywords() { return keywordsOf(kConditions); }

}  // namespace qm
