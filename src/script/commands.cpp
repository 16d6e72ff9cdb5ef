/*
 * Maps command keywords to a parse and an apply function through one table. Parsing looks only at
 * the line and leaves the table index, arguments and problems in a ParsedLine; applying uses that
 * index to find the handler and change the game. The two steps can therefore run at different
 * times, and one parsed line can be applied repeatedly.
 */
#include "script/commands.h"

#include "script/arguments.h"
#include "script/command_handlers.h"
#include "script/command_support.h"
#include "script/keyword_table.h"
#include "script/script_problems.h"

namespace qm {

namespace {

// The apply function may rely on what its parse function checked, because a refused line never
// reaches it. Set onCharacter for a handler that needs currentActor to be in range.
struct CommandEntry {
  std::string_view keyword;
  void (*parse)(const KeywordLine&, ParsedLine&);  // nullptr: no arguments
  void (*apply)(Game&, const ParsedLine&);
  bool onCharacter;  // needs a chosen character
};

// In the language's own order; a keyword must match in full.
constexpr CommandEntry kCommands[] = {
    {"settile", parseSettile, settileCommand, false},
    {"lokal", parseLokal, lokalCommand, false},
    {"switchoffkeyboard", nullptr, switchOffKeyboardCommand, false},
    {"switchonkeyboard", nullptr, switchOnKeyboardCommand, false},
    {"switchoffghostmode", nullptr, switchOffGhostModeCommand, false},
    {"switchonghostmode", nullptr, switchOnGhostModeCommand, false},
    {"switchscript", parseSwitchscript, switchscriptCommand, false},
    {"setframe", parseSetframe, setframeCommand, true},
    {"setwalkingframe", parseSetwalkingframe, setwalkingframeCommand, true},
    {"clearframebuffer", nullptr, clearframebufferCommand, true},
    {"setcharacter", parseRoundedValue, setcharacterCommand, false},
    {"setspeed", parseSetspeed, setspeedCommand, true},
    {"startclip", parseStartclip, startclipCommand, false},
    {"setdirection", parseSetdirection, setdirectionCommand, true},
    {"setdir", parseSetdirection, setdirectionCommand, true},
    {"setymove", parseRoundedValue, setymoveCommand, true},
    {"setxmove", parseRoundedValue, setxmoveCommand, true},
    {"setxpos", parseRoundedValue, setxposCommand, true},
    {"setypos", parseRoundedValue, setyposCommand, true},
    {"setymovepos", parseRealValue, setymoveposCommand, true},
    {"setnpc", parseSetnpc, setnpcCommand, true},
    {"setxmovepos", parseRealValue, setxmoveposCommand, true},
    {"textbox", nullptr, textboxCommand, false},
    {"displayimage", parseDisplayimage, displayimageCommand, false},
};

}  // namespace

ParsedLine parseCommand(std::string_view line) { return parseKeywordLine(kCommands, line); }

// The entry must come from parseCommand, since the same index means another keyword in the
// condition table.
void applyCommand(Game& g, const ParsedLine& p) {
  if (p.entry < 0) return;
  const CommandEntry& entry = kCommands[p.entry];
  // This comes before the stored problems, so without a chosen character that is the one problem
  // told.
  if (entry.onCharacter && !characterChosen(g, entry.keyword)) return;
  if (!p.problems.empty()) reportScriptProblems(g, p.problems);
  // A warning leaves the line usable: a settile with too few separators is reported above and
  // still carried out here.
  if (p.usable) entry.apply(g, p);
}

void executeCommand(Game& g, std::string_view line) { applyCommand(g, parseCommand(line)); }

// The view points into the constant table, so it stays valid after the parsed line is gone.
std::string_view commandKeyword(const ParsedLine& p) { return p.entry < 0 ? std::string_view{} : kCommands[p.entry].keyword; }
bool commandNeedsCharacter(const ParsedLine& p) { return p.entry >= 0 && kCommands[p.entry].onCharacter; }
std::vector<std::string_view> commandKeywords() { return keywordsOf(kCommands); }

}  // namespace qm
