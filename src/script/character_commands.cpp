// Commands on the current character (setcharacter chooses it).
#include <string>

#include "script/arguments.h"
#include "script/command_handlers.h"
#include "script/command_support.h"
#include "script/script_problems.h"

namespace qm {

namespace {

struct FrameAndValue {
  int16_t frame = 0;
  double value = 0;
};

// "KEYWORD F at V": "at" must start within the last K characters, so the
// value behind it is at most K - 2 characters long.
std::optional<FrameAndValue> frameAt(GameState& g, const CommandLine& line, std::string_view keyword) {
  const long k = static_cast<long>(line.keywordLength);
  const long l = static_cast<long>(line.length());
  const size_t p = lastMatch(line.text, "at", l - k, l - 1);
  if (p == 0) {
    reportScriptProblem(g, std::string(keyword) + ": no \"at\" within the last " + std::to_string(k) +
                               " characters; line ignored");
    return std::nullopt;
  }
  std::optional<int16_t> frame = roundedArgument(g, keyword, leadingNumber(betweenPositions(line.text, k + 1, p - 1)));
  if (!frame || !withinRange(g, keyword, "frame", *frame, 0, 255)) return std::nullopt;
  return FrameAndValue{*frame, leadingNumber(fromPosition(line.text, p + 3))};
}

// The single-value commands: field = rounded value after the keyword.
void setField(GameState& g, const CommandLine& line, std::string_view keyword, int16_t Actor::*field) {
  Actor* actor = currentCharacter(g, keyword);
  if (!actor) return;
  std::optional<int16_t> v = roundedArgument(g, keyword, leadingNumber(line.afterKeyword()));
  if (v) actor->*field = *v;
}

// Steps to a cell: (16 / speedFactor) * (cell - tile) - pixel offset.
void setMoveTo(GameState& g, const CommandLine& line, std::string_view keyword, int16_t Actor::*move,
               int16_t Actor::*tile, int16_t Actor::*pixel) {
  Actor* actor = currentCharacter(g, keyword);
  if (!actor) return;
  const double target = leadingNumber(line.afterKeyword());
  const double steps = (16.0 / g.speedFactor) * (target - actor->*tile) - actor->*pixel;
  std::optional<int16_t> v = roundedArgument(g, keyword, steps);
  if (v) actor->*move = *v;
}

size_t characterIndex(const GameState& g) { return static_cast<size_t>(g.currentActor - 1); }

}  // namespace

void setframeCommand(GameState& g, const CommandLine& line) {
  Actor* actor = currentCharacter(g, "setframe");
  if (!actor) return;
  std::optional<FrameAndValue> fv = frameAt(g, line, "setframe");
  if (!fv || !withinRange(g, "setframe", "clip step", actor->clipFrameCount, 0, 99)) return;
  g.clipTable[static_cast<size_t>(actor->clipFrameCount)][characterIndex(g)] = {fv->value,
                                                                              static_cast<uint8_t>(fv->frame)};
  ++actor->clipFrameCount;
}

void setwalkingframeCommand(GameState& g, const CommandLine& line) {
  if (!currentCharacter(g, "setwalkingframe")) return;
  std::optional<FrameAndValue> fv = frameAt(g, line, "setwalkingframe");
  if (!fv) return;
  std::optional<int16_t> slot = roundedArgument(g, "setwalkingframe", fv->value);
  if (!slot || !withinRange(g, "setwalkingframe", "walking-frame slot", *slot, 0, 11)) return;
  g.walkFrames[static_cast<size_t>(*slot)][characterIndex(g)] = static_cast<uint8_t>(fv->frame);
}

void clearframebufferCommand(GameState& g, const CommandLine&) {
  Actor* actor = currentCharacter(g, "clearframebuffer");
  if (!actor) return;
  for (auto& step : g.clipTable) step[characterIndex(g)] = {0.0, 255};
  actor->clipFrameCount = 0;
}

void setcharacterCommand(GameState& g, const CommandLine& line) {
  std::optional<int16_t> c = roundedArgument(g, "setcharacter", leadingNumber(line.afterKeyword()));
  if (c) g.currentActor = *c;
}

constexpr int16_t kLongestStep = 16;  // pixels: one tile

// The movement rules hold for steps of at most a tile: a longer one would
// jump walls and leave the pixel offsets outside 0..15.
void setspeedCommand(GameState& g, const CommandLine& line) {
  Actor* actor = currentCharacter(g, "setspeed");
  if (!actor) return;
  std::optional<int16_t> v = roundedArgument(g, "setspeed", leadingNumber(line.afterKeyword()));
  if (!v) return;
  if (*v > kLongestStep)
    return reportScriptProblem(g, "setspeed: speed " + std::to_string(*v) + " above " + std::to_string(kLongestStep) +
                                      " (a step longer than a tile); line ignored");
  actor->speed = *v;
}

void setdirectionCommand(GameState& g, const CommandLine& line) {
  const std::string keyword(keywordOf(line.text));
  Actor* actor = currentCharacter(g, keyword);
  if (!actor) return;
  std::optional<int16_t> v = roundedArgument(g, keyword, leadingNumber(line.afterKeyword()));
  // Only the four facings: a fifth would pick walking frames outside the table.
  if (v && withinRange(g, keyword, "direction", *v, 0, 3)) actor->direction = *v;
}

void setymoveCommand(GameState& g, const CommandLine& line) { setField(g, line, "setymove", &Actor::moveY); }
void setxmoveCommand(GameState& g, const CommandLine& line) { setField(g, line, "setxmove", &Actor::moveX); }
void setxposCommand(GameState& g, const CommandLine& line) { setField(g, line, "setxpos", &Actor::tileX); }
void setyposCommand(GameState& g, const CommandLine& line) { setField(g, line, "setypos", &Actor::tileY); }

void setymoveposCommand(GameState& g, const CommandLine& line) {
  setMoveTo(g, line, "setymovepos", &Actor::moveY, &Actor::tileY, &Actor::pixelY);
}

void setxmoveposCommand(GameState& g, const CommandLine& line) {
  setMoveTo(g, line, "setxmovepos", &Actor::moveX, &Actor::tileX, &Actor::pixelX);
}

void setnpcCommand(GameState& g, const CommandLine& line) {
  Actor* actor = currentCharacter(g, "setnpc");
  if (!actor) return;
  actor->mode = fixedText<6>(fromPosition(line.text, line.keywordLength + 2));
  // Keyed to the talk partner: a new behaviour given during or after a talk
  // is the one the closing text box puts back.
  if (g.currentActor - 1 == g.talkPartner) g.savedMode = actor->mode;
}

}  // namespace qm
