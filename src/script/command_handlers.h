#pragma once
// The handlers of the command keyword table, one per command.
#include <cstddef>
#include <string_view>

#include "core/game_state.h"

namespace qm {

// A lower-cased command line and the length K of its keyword.
struct CommandLine {
  std::string_view text;
  size_t keywordLength = 0;
  size_t length() const { return text.size(); }
  std::string_view afterKeyword() const { return text.substr(keywordLength); }
};

// Map, variables and switches.
void settileCommand(GameState& g, const CommandLine& line);
void lokalCommand(GameState& g, const CommandLine& line);
void switchOffKeyboardCommand(GameState& g, const CommandLine& line);
void switchOnKeyboardCommand(GameState& g, const CommandLine& line);
void switchOffGhostModeCommand(GameState& g, const CommandLine& line);
void switchOnGhostModeCommand(GameState& g, const CommandLine& line);

// Commands that run loops or other files of their own.
void switchscriptCommand(GameState& g, const CommandLine& line);
void startclipCommand(GameState& g, const CommandLine& line);
void textboxCommand(GameState& g, const CommandLine& line);
void displayimageCommand(GameState& g, const CommandLine& line);

// The current character.
void setframeCommand(GameState& g, const CommandLine& line);
void setwalkingframeCommand(GameState& g, const CommandLine& line);
void clearframebufferCommand(GameState& g, const CommandLine& line);
void setcharacterCommand(GameState& g, const CommandLine& line);
void setspeedCommand(GameState& g, const CommandLine& line);
void setdirectionCommand(GameState& g, const CommandLine& line);
void setymoveCommand(GameState& g, const CommandLine& line);
void setxmoveCommand(GameState& g, const CommandLine& line);
void setxposCommand(GameState& g, const CommandLine& line);
void setyposCommand(GameState& g, const CommandLine& line);
void setymoveposCommand(GameState& g, const CommandLine& line);
void setnpcCommand(GameState& g, const CommandLine& line);
void setxmoveposCommand(GameState& g, const CommandLine& line);

}  // namespace qm
