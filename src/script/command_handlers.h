#pragma once
// The handlers of the command keyword table: a parse step per command that
// takes arguments (from the line alone), and an apply step per command.
#include "core/game_state.h"
#include "script/parsed_line.h"

namespace qm {

// Map, variables and switches.
void parseSettile(const KeywordLine& line, ParsedLine& p);
void settileCommand(GameState& g, const ParsedLine& p);
void parseLokal(const KeywordLine& line, ParsedLine& p);
void lokalCommand(GameState& g, const ParsedLine& p);
void switchOffKeyboardCommand(GameState& g, const ParsedLine& p);
void switchOnKeyboardCommand(GameState& g, const ParsedLine& p);
void switchOffGhostModeCommand(GameState& g, const ParsedLine& p);
void switchOnGhostModeCommand(GameState& g, const ParsedLine& p);

// Commands that run loops or other files of their own.
void parseSwitchscript(const KeywordLine& line, ParsedLine& p);
void switchscriptCommand(GameState& g, const ParsedLine& p);
void parseStartclip(const KeywordLine& line, ParsedLine& p);
void startclipCommand(GameState& g, const ParsedLine& p);
void textboxCommand(GameState& g, const ParsedLine& p);
void parseDisplayimage(const KeywordLine& line, ParsedLine& p);
void displayimageCommand(GameState& g, const ParsedLine& p);

// The current character (each applied only once one is chosen).
void parseSetframe(const KeywordLine& line, ParsedLine& p);
void setframeCommand(GameState& g, const ParsedLine& p);
void parseSetwalkingframe(const KeywordLine& line, ParsedLine& p);
void setwalkingframeCommand(GameState& g, const ParsedLine& p);
void clearframebufferCommand(GameState& g, const ParsedLine& p);
// One rounded value after the keyword: setcharacter, setspeed, setymove, ...
void parseRoundedValue(const KeywordLine& line, ParsedLine& p);
void setcharacterCommand(GameState& g, const ParsedLine& p);
void parseSetspeed(const KeywordLine& line, ParsedLine& p);
void setspeedCommand(GameState& g, const ParsedLine& p);
void parseSetdirection(const KeywordLine& line, ParsedLine& p);
void setdirectionCommand(GameState& g, const ParsedLine& p);
void setymoveCommand(GameState& g, const ParsedLine& p);
void setxmoveCommand(GameState& g, const ParsedLine& p);
void setxposCommand(GameState& g, const ParsedLine& p);
void setyposCommand(GameState& g, const ParsedLine& p);
// The unrounded value after the keyword: setymovepos, setxmovepos.
void parseRealValue(const KeywordLine& line, ParsedLine& p);
void setymoveposCommand(GameState& g, const ParsedLine& p);
void setxmoveposCommand(GameState& g, const ParsedLine& p);
void parseSetnpc(const KeywordLine& line, ParsedLine& p);
void setnpcCommand(GameState& g, const ParsedLine& p);

}  // namespace qm
