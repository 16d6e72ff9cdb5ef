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

void parseSwitchscript(const KeywordLine& line, ParsedLine& p) {
  if (line.length() < 16) {
    p.refuse("switchscript: the line is shorter than 16 characters; line ignored");
    return;
  }
  // Positions 1..14 are the keyword, its blank and the opening parenthesis;
  // the last character is the closing one.
  p.text = std::string(betweenPositions(line.text, 15, line.length() - 1));
}

void switchscriptCommand(Game& g, const ParsedLine& p) {
  // Script file 2 is taken while a switched script runs: no deeper switching.
  if (g.inSwitchedScript == 1) {
    reportScriptProblem(g, kSwitchInsideSwitchedText);
    return;
  }
  g.scriptName = p.text;
  struct NameBack {
    GameState& g;
    ~NameBack() { g.scriptName = g.mainScriptName; }
  } back{g};
  runSwitchedScript(g);
}

void parseStartclip(const KeywordLine& line, ParsedLine& p) {
  std::optional<int16_t> length = roundedArgument(p, "startclip", 10.0 * leadingNumber(fromPosition(line.text, 10)));
  if (length) p.numbers[0] = *length;
}

void startclipCommand(Game& g, const ParsedLine& p) {
  g.clipRunning = 1;
  g.clipTick = 0;
  g.clipLength = p.numbers[0];
  playClip(g);
}

void textboxCommand(Game& g, const ParsedLine&) {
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

void parseDisplayimage(const KeywordLine& line, ParsedLine& p) {
  p.text = std::string(fromPosition(line.text, line.keywordLength + 2));
}

void displayimageCommand(Game& g, const ParsedLine& p) {
  requireNameInsideGame(pictureName(p.text));
  displayImage(g, p.text);
}

}  // namespace qm
