#pragma once
// The trace of a run: one text line for every change a script line makes,
// after the file and line that made it ("script\mainscr.txt:143: lokal (2)
// 3 -> 4"). Before a line is carried out, the parts of the state a script can
// change are remembered; after it, the differences are written. Nothing is
// looked at while no trace is attached to the game state.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/run_context.h"

namespace qm {

class ScriptTrace {
 public:
  // Takes one finished line of text, without a line end; `flush` comes
  // after the last line a top-level script line wrote.
  struct Sink {
    std::function<void(const std::string& text)> line;
    std::function<void()> flush;
  };
  explicit ScriptTrace(Sink sink);
  ~ScriptTrace();
  ScriptTrace(const ScriptTrace&) = delete;
  ScriptTrace& operator=(const ScriptTrace&) = delete;

  // Around the carrying out of one command line or if-line.
  void lineBegins(GameState& g, std::string_view line);
  void lineEnds(GameState& g) noexcept;
  // The script named by scriptName is about to run as a switched script.
  void scriptSwitched(GameState& g);

 private:
  struct Seen;
  struct ActiveLine {
    std::string place;  // "script\NAME:LINE"
    std::string keyword;
    std::string argument;  // what follows the keyword and its blank
  };
  // Writes what changed since the last look against the innermost line.
  void reportChanges(const GameState& g);
  void write(const std::string& text);

  Sink sink_;
  std::unique_ptr<Seen> seen_;
  std::vector<ActiveLine> active_;
  std::string lastSwitch_;  // the switch line written last, while nothing followed it
};

// A character's mode in quotes, its blanks kept and the zero bytes of a mode
// never set left out.
std::string quotedMode(const FixedText<6>& mode);

// The actor indexes talkTarget and talkPartner as scripts count characters
// ("character 3" for actor 2); a talkTarget of 0 is "none".
std::string talkTargetText(int16_t actor);
std::string talkPartnerText(int16_t actor);

// Marks one script line as being carried out, for the trace if one is attached.
class TracedLine {
 public:
  TracedLine(Game& g, std::string_view line) : g_(g) {
    if (g_.run.scriptTrace) g_.run.scriptTrace->lineBegins(g_, line);
  }
  ~TracedLine() {
    if (g_.run.scriptTrace) g_.run.scriptTrace->lineEnds(g_);
  }
  TracedLine(const TracedLine&) = delete;
  TracedLine& operator=(const TracedLine&) = delete;

 private:
  Game& g_;
};

}  // namespace qm
