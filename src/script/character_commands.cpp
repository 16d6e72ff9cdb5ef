// Commands on the current character (setcharacter chooses it). The table
// applies them only once a character is chosen.
#include <string>

#include "script/arguments.h"
#include "script/command_handlers.h"
#include "script/command_support.h"

namespace qm {

namespace {

// "KEYWORD F at V": "at" must start within the last K characters, so the
// value behind it is at most K - 2 characters long. Gives F in numbers[0]
// and V in value.
bool parseFrameAt(const KeywordLine& line, ParsedLine& p) {
  const std::string_view keyword = line.keyword();
  const long k = static_cast<long>(line.keywordLength);
  const long l = static_cast<long>(line.length());
  const size_t at = lastMatch(line.text, "at", l - k, l - 1);
  if (at == 0) {
    p.refuse(std::string(keyword) + ": no \"at\" within the last " + std::to_string(k) + " characters; line ignored");
    return false;
  }
  std::optional<int16_t> frame = roundedArgument(p, keyword, leadingNumber(betweenPositions(line.text, line.keywordLength + 1, at - 1)));
  if (!frame || !withinRange(p, keyword, "frame", *frame, 0, 255)) return false;
  p.numbers[0] = *frame;
  p.value = leadingNumber(fromPosition(line.text, at + 3));
  return true;
}

size_t characterIndex(const GameState& g) { return static_cast<size_t>(g.currentActor - 1); }

// Steps to a cell: (16 / speedFactor) * (cell - tile) - pixel offset.
void setMoveTo(Game& g, const ParsedLine& p, std::string_view keyword, int16_t Actor::*move,
               int16_t Actor::*tile, int16_t Actor::*pixel) {
  Actor& actor = currentCharacter(g);
  const double steps = (16.0 / g.speedFactor) * (p.value - actor.*tile) - actor.*pixel;
  std::optional<int16_t> v = roundedArgument(g, keyword, steps);
  if (v) actor.*move = *v;
}

}  // namespace

void parseSetframe(const KeywordLine& line, ParsedLine& p) { parseFrameAt(line, p); }

void setframeCommand(Game& g, const ParsedLine& p) {
  Actor& actor = currentCharacter(g);
  if (!withinRange(g, "setframe", "clip step", actor.clipFrameCount, 0, 99)) return;
  g.clipTable[static_cast<size_t>(actor.clipFrameCount)][characterIndex(g)] = {p.value,
                                                                             static_cast<uint8_t>(p.numbers[0])};
  ++actor.clipFrameCount;
}

void parseSetwalkingframe(const KeywordLine& line, ParsedLine& p) {
  if (!parseFrameAt(line, p)) return;
  std::optional<int16_t> slot = roundedArgument(p, "setwalkingframe", p.value);
  if (slot && withinRange(p, "setwalkingframe", "walking-frame slot", *slot, 0, 11)) p.numbers[1] = *slot;
}

void setwalkingframeCommand(Game& g, const ParsedLine& p) {
  g.walkFrames[static_cast<size_t>(p.numbers[1])][characterIndex(g)] = static_cast<uint8_t>(p.numbers[0]);
}

void clearframebufferCommand(Game& g, const ParsedLine&) {
  for (auto& step : g.clipTable) step[characterIndex(g)] = {0.0, 255};
  currentCharacter(g).clipFrameCount = 0;
}

void parseRoundedValue(const KeywordLine& line, ParsedLine& p) {
  std::optional<int16_t> v = roundedArgument(p, line.keyword(), leadingNumber(line.afterKeyword()));
  if (v) p.numbers[0] = *v;
}

void setcharacterCommand(Game& g, const ParsedLine& p) { g.currentActor = p.numbers[0]; }

constexpr int16_t kLongestStep = 16;  // pixels: one tile

// The movement rules hold for steps of at most a tile: a longer one would
// jump walls and leave the pixel offsets outside 0..15.
void parseSetspeed(const KeywordLine& line, ParsedLine& p) {
  parseRoundedValue(line, p);
  if (p.usable && p.numbers[0] > kLongestStep)
    p.refuse("setspeed: speed " + std::to_string(p.numbers[0]) + " above " + std::to_string(kLongestStep) +
             " (a step longer than a tile); line ignored");
}

void setspeedCommand(Game& g, const ParsedLine& p) { currentCharacter(g).speed = p.numbers[0]; }

void parseSetdirection(const KeywordLine& line, ParsedLine& p) {
  parseRoundedValue(line, p);
  // Only the four facings: a fifth would pick walking frames outside the table.
  if (p.usable) withinRange(p, line.keyword(), "direction", p.numbers[0], 0, 3);
}

void setdirectionCommand(Game& g, const ParsedLine& p) { currentCharacter(g).direction = p.numbers[0]; }
void setymoveCommand(Game& g, const ParsedLine& p) { currentCharacter(g).moveY = p.numbers[0]; }
void setxmoveCommand(Game& g, const ParsedLine& p) { currentCharacter(g).moveX = p.numbers[0]; }
void setxposCommand(Game& g, const ParsedLine& p) { currentCharacter(g).tileX = p.numbers[0]; }
void setyposCommand(Game& g, const ParsedLine& p) { currentCharacter(g).tileY = p.numbers[0]; }

void parseRealValue(const KeywordLine& line, ParsedLine& p) { p.value = leadingNumber(line.afterKeyword()); }

void setymoveposCommand(Game& g, const ParsedLine& p) {
  setMoveTo(g, p, "setymovepos", &Actor::moveY, &Actor::tileY, &Actor::pixelY);
}

void setxmoveposCommand(Game& g, const ParsedLine& p) {
  setMoveTo(g, p, "setxmovepos", &Actor::moveX, &Actor::tileX, &Actor::pixelX);
}

void parseSetnpc(const KeywordLine& line, ParsedLine& p) {
  p.text = std::string(view(fixedText<6>(fromPosition(line.text, line.keywordLength + 2))));
}

void setnpcCommand(Game& g, const ParsedLine& p) {
  Actor& actor = currentCharacter(g);
  actor.mode = fixedText<6>(p.text);
  // Keyed to the talk partner: a new behaviour given during or after a talk
  // is the one the closing text box puts back.
  if (g.currentActor - 1 == g.talkPartner) g.savedMode = actor.mode;
}

}  // namespace qm
