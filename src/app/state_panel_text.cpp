/*
 * Composes the panel afresh from the game state, one string for each line shown. statePanelLines
 * sets the order, and the helpers above it supply single lines or, for lokal, as many as the
 * non-zero values need. Labels take up 11 columns, so a new line needs the same width for its
 * values to line up.
 */
#include "app/state_panel_text.h"

#include <algorithm>

#include "core/printable_text.h"
#include "script/script_problems.h"
#include "script/script_trace.h"

namespace qm {

namespace {

// So many "(N)=V" pairs share a line of the panel.
constexpr size_t kLokalPerLine = 8;

const char* directionName(int16_t d) {
  switch (d) {
    case kDown: return "down";
    case kRight: return "right";
    case kUp: return "up";
    case kLeft: return "left";
  }
  return "?";
}

std::string pair(int a, int b) { return std::to_string(a) + ";" + std::to_string(b); }

std::string trimmed(std::string_view text) {
  // The explicit length 2 keeps the zero byte in the set, where a plain literal would end at it. A
  // text of only zeros and spaces comes out empty.
  const size_t end = text.find_last_not_of(std::string_view("\0 ", 2));
  return printableText(text.substr(0, end == std::string_view::npos ? 0 : end + 1));
}

// A text already at or over the width is not cut, so it pushes the columns after it to the right.
std::string padded(std::string text, size_t width) {
  if (text.size() < width) text.resize(width, ' ');
  return text;
}

// The order of the tests decides what is told: the editor first, then an open script file, and an
// open text box only after both.
std::string scriptLine(GameState& g) {
  if (g.editorMode != 0) return "script     off (editor)";
  // Open while a clip or a picture plays inside one of its lines.
  if (g.scriptFiles[0].open) {
    const ScriptPlace place = placeOfLastLine(g);
    return "script     in a run, at " + printableName(place.file) + ":" + std::to_string(place.line);
  }
  if (g.textBoxOpen != 0) return "script     suspended (text box open)";
  return "script     running (" + printableName(g.mainScriptName) + ")";
}

std::string textBoxLine(const GameState& g) {
  if (g.textBoxOpen == 0) return "text box   closed";
  // Ends as the place of the last line with text, so blank lines between count: text in the first
  // and third lines alone gives 3.
  size_t lines = 0;
  for (size_t i = 0; i < g.textLines.size(); ++i)
    if (!trimmed(view(g.textLines[i])).empty()) lines = i + 1;
  return "text box   open, " + std::to_string(lines) + " lines, scroll " + std::to_string(g.textScroll) +
         (g.textAtEnd != 0 ? ", at end" : "") + ": \"" + trimmed(view(g.textLines[0])) + "\"";
}

void addLokal(const GameState& g, std::vector<std::string>& out) {
  std::vector<std::string> set;
  for (size_t n = 0; n < g.lokal.size(); ++n)
    if (g.lokal[n] != 0) set.push_back("(" + std::to_string(n) + ")=" + std::to_string(g.lokal[n]));
  if (set.empty()) out.push_back("lokal      all 0");
  // Ten non-zero values make one line of eight pairs and one of two, the second with blanks in
  // place of the label.
  for (size_t first = 0; first < set.size(); first += kLokalPerLine) {
    std::string line = first == 0 ? "lokal     " : "          ";
    for (size_t i = first; i < std::min(set.size(), first + kLokalPerLine); ++i) line += " " + set[i];
    out.push_back(line);
  }
}

}  // namespace

std::vector<std::string> statePanelLines(GameState& g) {
  std::vector<std::string> out;
  out.push_back("clock      hour " + std::to_string(g.clockHour) + "/" + std::to_string(g.hoursPerDay) + ", minute " +
                std::to_string(g.clockMinute) + "/" + std::to_string(g.minutesPerHour) + ", tick " +
                std::to_string(g.tickCounter) +
                (g.dayNightState == 'n' ? ", night" : g.dayNightState == 'd' ? ", day" : ""));
  out.push_back(scriptLine(g));
  out.push_back("blockDepth " + std::to_string(g.blockDepth) + "  scriptExecuting " +
                std::to_string(g.scriptExecuting));
  out.push_back(textBoxLine(g));
  out.push_back("talkTarget " + talkTargetText(g.talkTarget) + "  talkPartner " + talkPartnerText(g.talkPartner));
  const Actor& player = g.actors[0];
  // The pixel position is 16 to a tile plus the offset within it: tile 3 with offset 5 shows 53.
  out.push_back("player     tile " + pair(player.tileX, player.tileY) + "  pixel " +
                pair(player.tileX * 16 + player.pixelX, player.tileY * 16 + player.pixelY));
  addLokal(g, out);
  out.push_back("character  mode      tile     move     direction");
  // Clamped so that a count out of range in the state cannot index past the actor slots.
  const int count = std::clamp<int>(g.actorCount, 0, kActorSlots);
  for (int c = 0; c < count; ++c) {
    const Actor& a = g.actors[static_cast<size_t>(c)];
    // Numbered from 1, so the player, actors[0], is listed as 1.
    out.push_back(padded("  " + std::to_string(c + 1), 11) + padded(quotedMode(a.mode), 10) +
                  padded(pair(a.tileX, a.tileY), 9) + padded(pair(a.moveX, a.moveY), 9) + directionName(a.direction));
  }
  return out;
}

}  // namespace qm
