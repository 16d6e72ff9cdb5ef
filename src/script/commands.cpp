#include "script/commands.h"

#include "script/arguments.h"
#include "script/command_handlers.h"

namespace qm {

namespace {

struct CommandEntry {
  std::string_view keyword;
  void (*handler)(GameState&, const CommandLine&);
};

// In the language's own order; a keyword must match in full.
constexpr CommandEntry kCommands[] = {
    {"settile", settileCommand},
    {"lokal", lokalCommand},
    {"switchoffkeyboard", switchOffKeyboardCommand},
    {"switchonkeyboard", switchOnKeyboardCommand},
    {"switchoffghostmode", switchOffGhostModeCommand},
    {"switchonghostmode", switchOnGhostModeCommand},
    {"switchscript", switchscriptCommand},
    {"setframe", setframeCommand},
    {"setwalkingframe", setwalkingframeCommand},
    {"clearframebuffer", clearframebufferCommand},
    {"setcharacter", setcharacterCommand},
    {"setspeed", setspeedCommand},
    {"startclip", startclipCommand},
    {"setdirection", setdirectionCommand},
    {"setdir", setdirectionCommand},
    {"setymove", setymoveCommand},
    {"setxmove", setxmoveCommand},
    {"setxpos", setxposCommand},
    {"setypos", setyposCommand},
    {"setymovepos", setymoveposCommand},
    {"setnpc", setnpcCommand},
    {"setxmovepos", setxmoveposCommand},
    {"textbox", textboxCommand},
    {"displayimage", displayimageCommand},
};

}  // namespace

std::vector<std::string_view> commandKeywords() {
  std::vector<std::string_view> keywords;
  for (const CommandEntry& entry : kCommands) keywords.push_back(entry.keyword);
  return keywords;
}

void executeCommand(GameState& g, std::string_view line) {
  const std::string_view keyword = keywordOf(line);
  for (const CommandEntry& entry : kCommands) {
    if (entry.keyword == keyword) {
      entry.handler(g, CommandLine{line, keyword.size()});
      return;
    }
  }
}

}  // namespace qm
