// Commands that hand over to another file or loop: switched scripts, clips,
// text boxes and full-screen pictures.
#include <string>

#include "play/clip.h"
#include "screens/picture_screen.h"
#include "script/arguments.h"
#include "script/command_handlers.h"
#include "script/command_support.h"
#include "script/line_kind.h"
#include "script/name_check.h"
#include "script/script_problems.h"
#include "script/script_runner.h"

namespace qm {

void switchscriptCommand(GameState& g, const CommandLine& line) {
  if (line.length() < 16) {
    reportScriptProblem(g, "switchscript: the line is shorter than 16 characters; line ignored");
    return;
  }
  // Script file 2 is taken while a switched script runs: no deeper switching.
  if (g.inSwitchedScript == 1) {
    reportScriptProblem(g, "switchscript: not allowed inside a switched script; line ignored");
    return;
  }
  // Positions 1..14 are the keyword, its blank and the opening parenthesis;
  // the last character is the closing one.
  g.scriptName = std::string(betweenPositions(line.text, 15, line.length() - 1));
  if (g.scriptCheck.checking()) {
    if (g.scriptCheck.opens) g.scriptCheck.opens("switchscript", "script\\" + g.scriptName);
    g.scriptName = g.mainScriptName;
    return;
  }
  struct NameBack {
    GameState& g;
    ~NameBack() { g.scriptName = g.mainScriptName; }
  } back{g};
  runSwitchedScript(g);
}

void startclipCommand(GameState& g, const CommandLine& line) {
  std::optional<int16_t> length = roundedArgument(g, "startclip", 10.0 * leadingNumber(fromPosition(line.text, 10)));
  if (!length) return;
  g.clipRunning = 1;
  g.clipTick = 0;
  g.clipLength = *length;
  if (g.scriptCheck.checking()) return;
  playClip(g);
}

void textboxCommand(GameState& g, const CommandLine&) {
  g.textBoxOpen = 1;
  g.textScroll = 0;
  g.textAtEnd = 0;
  size_t k = 0;
  for (;;) {
    const std::string text = readScriptLine(g);
    if (equalsIgnoringCase(text, "closetextbox")) return;
    if (k < g.textLines.size())
      g.textLines[k] = fixedText<32>(text);
    else
      reportScriptProblem(g, "textbox: more than 24 text lines; the rest is left out");
    ++k;
  }
}

void displayimageCommand(GameState& g, const CommandLine& line) {
  const std::string_view name = fromPosition(line.text, line.keywordLength + 2);
  if (g.scriptCheck.checking()) {
    if (g.scriptCheck.opens) g.scriptCheck.opens("displayimage", "tiles\\" + std::string(name) + ".bmp");
    return;
  }
  requireNameInsideGame("tiles\\" + std::string(name) + ".bmp");
  displayImage(g, name);
}

}  // namespace qm
