#include "script/conditions.h"

#include "script/arguments.h"
#include "script/command_support.h"
#include "script/script_problems.h"

namespace qm {

namespace {

struct ConditionLine {
  std::string_view text;
  size_t keywordLength = 0;
  std::string_view afterKeyword() const { return text.substr(keywordLength); }
};

bool iflokalHolds(GameState& g, const ConditionLine& line) {
  const long k = static_cast<long>(line.keywordLength);
  const size_t p = lastMatch(line.text, ")=", k, static_cast<long>(line.text.size()) - 2);
  if (p == 0) {
    reportScriptProblem(g, "iflokal: no \")=\" found; the condition fails");
    return false;
  }
  std::optional<int16_t> n = roundedArgument(g, "iflokal", leadingNumber(fromPosition(line.text, k + 3)));
  std::optional<int16_t> v = roundedArgument(g, "iflokal", leadingNumber(fromPosition(line.text, p + 2)));
  if (!n || !v || !withinRange(g, "iflokal", "index", *n, 0, 99) || !withinRange(g, "iflokal", "value", *v, 0, 255))
    return false;
  return g.lokal[static_cast<size_t>(*n)] == *v;
}

bool ifkeycodeHolds(GameState& g, const ConditionLine& line) {
  return g.scanCode == leadingNumber(line.afterKeyword());
}

bool ifgamestartsHolds(GameState& g, const ConditionLine&) {
  if (g.gameJustStarted != 1) return false;
  g.gameJustStarted = 0;
  return true;
}

bool ifplayertalkstoHolds(GameState& g, const ConditionLine& line) {
  if (leadingNumber(line.afterKeyword()) - 1 != g.talkTarget) return false;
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
bool ifplayerentersHolds(GameState& g, const ConditionLine& line) {
  const std::string_view q = line.afterKeyword();
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  size_t afterFirstSemicolon = 0, afterLastColon = 0;
  bool seenSemicolon = false;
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
      x2 = leadingNumber(q.substr(afterLastColon));
      y2 = leadingNumber(q.substr(i + 1));
    }
  }
  int16_t bounds[4];
  const double values[4] = {x1, y1, x2, y2};
  for (int k = 0; k < 4; ++k) {
    std::optional<int16_t> r = roundedArgument(g, "ifplayerenters", values[k]);
    if (!r) return false;
    bounds[k] = *r;
  }
  const Actor& player = g.actors[0];
  return bounds[0] <= player.tileX && player.tileX <= bounds[2] && bounds[1] <= player.tileY &&
         player.tileY <= bounds[3];
}

struct ConditionEntry {
  std::string_view keyword;
  bool (*holds)(GameState&, const ConditionLine&);
};

constexpr ConditionEntry kConditions[] = {
    {"iflokal", iflokalHolds},
    {"ifkeycode", ifkeycodeHolds},
    {"ifgamestarts", ifgamestartsHolds},
    {"ifplayertalksto", ifplayertalkstoHolds},
    {"ifplayerenters", ifplayerentersHolds},
};

}  // namespace

std::vector<std::string_view> conditionKeywords() {
  std::vector<std::string_view> keywords;
  for (const ConditionEntry& entry : kConditions) keywords.push_back(entry.keyword);
  return keywords;
}

void evaluateCondition(GameState& g, std::string_view line) {
  const std::string_view keyword = keywordOf(line);
  g.scriptExecuting = 0;
  for (const ConditionEntry& entry : kConditions) {
    if (entry.keyword == keyword) {
      if (entry.holds(g, ConditionLine{line, keyword.size()})) g.scriptExecuting = 1;
      return;
    }
  }
}

}  // namespace qm
