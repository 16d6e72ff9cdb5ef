#pragma once
// The handlers of the command keyword table: a parse step per command that
// takes arguments (from the line alone), and an apply step per command.
#include "core/run_context.h"
#include "script/parsed_line.h"

namespace qm {

// Map, variables and switches.
void parseSettile(const KeywordLine& line, ParsedLine& p);
void settileCommand(Game& g, const ParsedLine& p);
void parseLokal(const KeywordLine& line, ParsedLine& p);
void lokalCommand(Game& g, const ParsedLine& p);
void switchOffKeyboardCommand(Game& g, const ParsedLine& p);
void switchOnKeyboardCommand(Game& g, const ParsedLine& p);
void switchOffGhostModeCommand(Game& g, const ParsedLine& p);
void switchOnGhostModeCommand(Game& g, const ParsedLine& p);

// Commands that run loops or other files of their own.
void parseSwitchscript(const KeywordLine& line, ParsedLine& p);
void switchscriptCommand(Game& g, const ParsedLine& p);
void parseStartclip(const KeywordLine& line, ParsedLine& p);
void startclipCommand(Game& g, const ParsedLine& p);
void textboxCommand(Game& g, const ParsedLine& p);
void parseDisplayimage(const KeywordLine& line, ParsedLine& p);
void displayimageCommand(Game& g, const ParsedLine& p);

// The current character (each applied only once one is chosen).
void parseSetframe(const KeywordLine& line, ParsedLine& p);
void setframeCommand(Game& g, const ParsedLine& p);
void parseSetwalkingframe(const KeywordLine& line, ParsedLine& p);
void setwalkingframeCommand(Game& g, const ParsedLine& p);
void clearframebufferCommand(Game& g, const ParsedLine& p);
// One rounded value after the keyword: setcharacter, setspeed, setymove, ...
void parseRoundedValue(const KeywordLine& line, ParsedLine& p);
void setcharacterCommand(Game& g, const ParsedLine& p);
void parseSetspeed(const KeywordLine& line, ParsedLine& p);
void setspeedCommand(Game& g, const ParsedLine& p);
void parseSetdirection(const KeywordLine& line, ParsedLine& p);
void setdirectionCommand(Game& g, const ParsedLine& p);
void setymoveCommand(Game& g, const ParsedLine& p);
void setxmoveCommand(Game& g, const ParsedLine& p);
void setxposCommand(Game& g, const ParsedLine& p);
void setyposCommand(Game& g, const ParsedLine& p);
// The unrounded value after the keyword: setymovepos, setxmovepos.
void parseRealValue(const KeywordLine& line, ParsedLine& p);
void setymoveposCommand(Game& g, const ParsedLine& p);
void setxmoveposCommand(Game& g, const ParsedLine& p);
void parseSetnpc(const KeywordLine& line, ParsedLine& p);
void setnpcCommand(Game& g, const ParsedLine& p);

}  // namespace qm
