/*
 * Compares the game state with a remembered copy and writes each difference as text through the
 * sink. A line pushes an entry when it begins and pops it when it ends, so nested lines form a
 * stack whose top supplies the place written before each text. All comparing goes through
 * reportChanges, which also renews the copy; that is how a change is told once and against the
 * line that was innermost when it was found. Begin and end calls must therefore pair up, as
 * TracedLine's constructor and destructor make them do.
 */
#include "script/script_trace.h"

#include <algorithm>
#include <cstdio>

#include "core/lower_case.h"
#include "core/printable_text.h"
#include "script/arguments.h"
#include "script/script_problems.h"

namespace qm {

namespace {

struct NumberField {
  const char* name;
  int16_t Actor::*field;
};

// The character fields a script line can change, directly or through a clip.
constexpr NumberField kActorNumbers[] = {
    {"tileX", &Actor::tileX},     {"tileY", &Actor::tileY},         {"pixelX", &Actor::pixelX},
    {"pixelY", &Actor::pixelY},   {"moveX", &Actor::moveX},         {"moveY", &Actor::moveY},
    {"direction", &Actor::direction}, {"speed", &Actor::speed},     {"clipFrameCount", &Actor::clipFrameCount},
};

// A number compared by its member pointer; `text` gives it a wording of its own where the bare
// number would mislead a reader.
struct StateNumber {
  const char* name;
  int16_t GameState::*field;
  std::string (*text)(int16_t) = nullptr;  // nullptr: the number as it stands
};

constexpr StateNumber kStateNumbers[] = {
    {"currentActor", &GameState::currentActor},
    {"keyboardEnabled", &GameState::keyboardEnabled},
    {"ghostMode", &GameState::ghostMode},
    {"gameJustStarted", &GameState::gameJustStarted},
    {"talkTarget", &GameState::talkTarget, talkTargetText},
    {"talkPartner", &GameState::talkPartner, talkPartnerText},
};

bool sameEntry(const ClipEntry& a, const ClipEntry& b) { return a.time == b.time && a.frame == b.frame; }

bool clearedEntry(const ClipEntry& e) { return e.frame == 255 && e.time == 0.0; }

// %g drops trailing zeros and keeps six significant digits: 2.0 becomes "2" and 0.25 stays "0.25".
std::string numberText(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", value);
  return text;
}

std::string clipEntryText(const ClipEntry& e) {
  return "frame " + std::to_string(e.frame) + " at " + numberText(e.time);
}

std::string change(const std::string& what, long before, long after) {
  return what + " " + std::to_string(before) + " -> " + std::to_string(after);
}

// Slots count from 0 and the trace counts from 1, so slot 2 is "character 3".
std::string character(size_t slot) { return "character " + std::to_string(slot + 1); }

std::string stateNumberText(const StateNumber& n, int16_t value) {
  return n.text != nullptr ? n.text(value) : std::to_string(value);
}

// The number of text lines a box shows up to its last line that is not blank.
size_t textLineCount(const GameState& g) {
  size_t count = 0;
  for (size_t i = 0; i < g.textLines.size(); ++i)
    if (view(g.textLines[i]).find_first_not_of(' ') != std::string_view::npos) count = i + 1;
  return count;
}

std::string textboxDone(const GameState& g, const std::string&) {
  const size_t lines = textLineCount(g);
  // For an all-blank line find_last_not_of gives npos, and npos + 1 wraps to 0, which leaves an
  // empty text.
  const std::string first(view(g.textLines[0]).substr(0, view(g.textLines[0]).find_last_not_of(' ') + 1));
  return "textbox opened, " + std::to_string(lines) + (lines == 1 ? " line" : " lines") + ": \"" +
         printableText(first) + "\"";
}

std::string startclipDone(const GameState& g, const std::string&) {
  return "clip played, " + std::to_string(g.clipLength) + " ticks";
}

std::string displayimageDone(const GameState&, const std::string& argument) {
  return "picture tiles\\" + printableName(argument) + ".bmp shown";
}

// The commands whose work leaves no trace in the fields compared below: what
// the line did is told in words before its changes.
struct DoneText {
  std::string_view keyword;
  std::string (*text)(const GameState& g, const std::string& argument);
};

// Keywords stand here in lower case because they are compared with the keyword of a lowered line.
constexpr DoneText kDoneTexts[] = {
    {"textbox", textboxDone},
    {"startclip", startclipDone},
    {"displayimage", displayimageDone},
};

}  // namespace

struct ScriptTrace::Seen {
  decltype(GameState::lokal) lokal{};
  TileMap tileMap{};
  decltype(GameState::actors) actors{};
  decltype(GameState::clipTable) clipTable{};
  decltype(GameState::walkFrames) walkFrames{};
  std::array<int16_t, std::size(kStateNumbers)> numbers{};
  decltype(GameState::savedMode) savedMode{};

  // Renews the whole copy without writing anything. A field added to the trace must be taken here
  // and also compared and renewed in reportChanges; otherwise old differences would be told
  // against the wrong line.
  void take(const GameState& g) {
    if (lokal != g.lokal) lokal = g.lokal;
    if (tileMap.cells != g.tileMap.cells) tileMap = g.tileMap;
    actors = g.actors;
    clipTable = g.clipTable;
    if (walkFrames != g.walkFrames) walkFrames = g.walkFrames;
    for (size_t i = 0; i < numbers.size(); ++i) numbers[i] = g.*kStateNumbers[i].field;
    savedMode = g.savedMode;
  }
};

std::string talkPartnerText(int16_t actor) { return "character " + std::to_string(actor + 1); }

std::string talkTargetText(int16_t actor) { return actor == 0 ? "none" : talkPartnerText(actor); }

// Only zero bytes at the end are cut. A mode of nothing but zero bytes gives npos + 1, which is 0,
// and so an empty pair of quotes.
std::string quotedMode(const FixedText<6>& mode) {
  std::string_view text = view(mode);
  text = text.substr(0, text.find_last_not_of('\0') + 1);
  return "\"" + printableText(text) + "\"";
}

ScriptTrace::ScriptTrace(Sink sink) : sink_(std::move(sink)), seen_(std::make_unique<Seen>()) {}

ScriptTrace::~ScriptTrace() = default;

// Any text written ends the silence about a repeated switch, which is why scriptSwitched sets
// lastSwitch_ only after its own call of this.
void ScriptTrace::write(const std::string& text) {
  const std::string& place = active_.empty() ? std::string() : active_.back().place;
  sink_.line(place.empty() ? text : place + ": " + text);
  lastSwitch_.clear();
}

// For an outermost line the copy is taken afresh, so what the game changed between script lines is
// not put down to this one.
void ScriptTrace::lineBegins(GameState& g, std::string_view line) {
  // A line inside another one (a switched script's) first closes the
  // account of what the outer line has changed so far.
  if (!active_.empty())
    reportChanges(g);
  else
    seen_->take(g);
  // The place is fixed now, since carrying out the line can read further lines or run another
  // script, and both change what placeOfLastLine answers.
  const ScriptPlace place = placeOfLastLine(g);
  const std::string lower = lowerCased(line);
  const std::string_view keyword = keywordOf(lower);
  // The argument begins one character past the keyword. A line of the keyword alone, such as
  // "textbox" with 7 characters, would start at 8; the bound makes that 7 and the argument empty.
  active_.push_back({printableName(place.file) + ":" + std::to_string(place.line), std::string(keyword),
                     lower.substr(std::min(lower.size(), keyword.size() + 1))});
}

// Runs from TracedLine's destructor, possibly while a fatal error is already unwinding, so no
// exception may leave it.
void ScriptTrace::lineEnds(GameState& g) noexcept {
  if (active_.empty()) return;
  // A trace that cannot be written must not end the game.
  try {
    // Needs the entry still on the stack: it supplies the keyword, the argument and the place that
    // write puts in front.
    for (const DoneText& done : kDoneTexts)
      if (active_.back().keyword == done.keyword) write(done.text(g, active_.back().argument));
    reportChanges(g);
  } catch (...) {
  }
  // Popped even when writing failed, or later lines would be taken for nested ones and told under
  // this place.
  active_.pop_back();
  // Inner lines do not flush; only the end of the outermost line does.
  if (active_.empty() && sink_.flush) {
    try {
      sink_.flush();
    } catch (...) {
    }
  }
}

void ScriptTrace::scriptSwitched(GameState& g) {
  // Settles the outer line's changes before the switch is told, so they come first in the trace.
  // If there were any, writing them has cleared lastSwitch_ and the switch is told again.
  reportChanges(g);
  // A script switched to on every run is told again only after something else.
  const std::string place = active_.empty() ? std::string() : active_.back().place;
  // Compares place and name together, so the same script switched to from another line counts as a
  // new switch.
  const std::string text = place + " switchscript " + g.scriptName;
  if (text == lastSwitch_) return;
  write("switchscript " + printableName(g.scriptName));
  lastSwitch_ = text;
}

// Each part writes its differences first and only then renews its share of the copy, because the
// old values are needed for the text. With nothing changed it writes nothing, so extra calls do no
// harm.
void ScriptTrace::reportChanges(const GameState& g) {
  Seen& s = *seen_;
  for (size_t n = 0; n < s.lokal.size(); ++n)
    if (s.lokal[n] != g.lokal[n]) write(change("lokal (" + std::to_string(n) + ")", s.lokal[n], g.lokal[n]));
  s.lokal = g.lokal;

  if (s.tileMap.cells != g.tileMap.cells) {
    // The whole table, the border ring around the map included.
    for (int layer = 0; layer < TileMap::kLayers; ++layer)
      for (int x = -1; x < TileMap::kSide - 1; ++x)
        for (int y = -1; y < TileMap::kSide - 1; ++y)
          if (s.tileMap.at(x, y, layer) != g.tileMap.at(x, y, layer))
            write("settile " + std::to_string(x) + ";" + std::to_string(y) + ";" + std::to_string(layer) + " -> " +
                  std::to_string(g.tileMap.at(x, y, layer)));
    s.tileMap = g.tileMap;
  }

  for (size_t i = 0; i < s.numbers.size(); ++i) {
    const int16_t now = g.*kStateNumbers[i].field;
    if (s.numbers[i] != now)
      write(std::string(kStateNumbers[i].name) + " " + stateNumberText(kStateNumbers[i], s.numbers[i]) + " -> " +
            stateNumberText(kStateNumbers[i], now));
    s.numbers[i] = now;
  }
  if (s.savedMode != g.savedMode)
    write("savedMode " + quotedMode(s.savedMode) + " -> " + quotedMode(g.savedMode));
  s.savedMode = g.savedMode;

  for (size_t a = 0; a < s.actors.size(); ++a) {
    Actor& was = s.actors[a];
    const Actor& now = g.actors[a];
    for (const NumberField& f : kActorNumbers)
      if (was.*f.field != now.*f.field) write(change(character(a) + " " + f.name, was.*f.field, now.*f.field));
    if (was.mode != now.mode)
      write(character(a) + " mode " + quotedMode(was.mode) + " -> " + quotedMode(now.mode));
    was = now;
  }

  // The table is indexed by step first and character second, so each character is a column and is
  // judged on its own.
  for (size_t a = 0; a < kActorSlots; ++a) {
    size_t changed = 0;
    bool allCleared = true;
    for (size_t step = 0; step < s.clipTable.size(); ++step) {
      if (!sameEntry(s.clipTable[step][a], g.clipTable[step][a])) ++changed;
      allCleared = allCleared && clearedEntry(g.clipTable[step][a]);
    }
    if (changed == 0) continue;
    // A column that ends up wholly cleared is told in one line if more than one entry changed:
    // five entries reset give "clipTable cleared" instead of five lines. A single changed entry
    // keeps its old and new values in the text.
    if (allCleared && changed > 1) {
      write(character(a) + " clipTable cleared");
    } else {
      for (size_t step = 0; step < s.clipTable.size(); ++step)
        if (!sameEntry(s.clipTable[step][a], g.clipTable[step][a]))
          write(character(a) + " clipTable (" + std::to_string(step) + ") " + clipEntryText(s.clipTable[step][a]) +
                " -> " + clipEntryText(g.clipTable[step][a]));
    }
    // Renews this character's column only; columns without a change were skipped above and already
    // match.
    for (size_t step = 0; step < s.clipTable.size(); ++step) s.clipTable[step][a] = g.clipTable[step][a];
  }

  if (s.walkFrames != g.walkFrames) {
    // Walks by character on the outside, though the table has the image first, so one character's
    // changes stand together.
    for (size_t a = 0; a < kActorSlots; ++a)
      for (size_t image = 0; image < s.walkFrames.size(); ++image)
        if (s.walkFrames[image][a] != g.walkFrames[image][a])
          write(change(character(a) + " walkFrames (" + std::to_string(image) + ")", s.walkFrames[image][a],
                       g.walkFrames[image][a]));
    s.walkFrames = g.walkFrames;
  }
}

}  // namespace qm
