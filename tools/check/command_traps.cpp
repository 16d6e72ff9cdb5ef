/*
 * Finds script commands that the engine accepts but that do not do what their line seems to say.
 * commandTraps walks the outline in file order and hands each command and if-line to trapOf, which
 * chooses the check by keyword and returns at most one trap. The number of the last setcharacter
 * line is carried along, because the text about setnpc depends on the character it acts on.
 */
#include "command_traps.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "nearest_keyword.h"
#include "script/arguments.h"

namespace qm::tools {

namespace {

// The numbers that exist at all; a game may use fewer, which GameState::actorCount tells.
constexpr int kCharacterSlots = 16;
// The behaviours the engine acts on; any other mode stands still.
const std::vector<std::string_view> kBehaviours = {"follow", "circle", "random", "ghost"};
// Words that say "stand still" on purpose: the engine does just that, told as a note.
const std::vector<std::string_view> kStandStill = {"wait", "stay", "stand", "stop", "still", "idle", "none"};

// A finding without its place; commandTraps adds the file and the line.
struct Trap {
  Severity severity = Severity::Warning;
  std::string message;
};

bool among(std::string_view word, const std::vector<std::string_view>& words) {
  return std::find(words.begin(), words.end(), word) != words.end();
}

// Whether leadingNumber finds a number at the start of `text`, rather than
// reading 0 for want of one.
bool beginsWithNumber(std::string_view text) {
  size_t i = text.find_first_not_of(" \t");
  if (i == std::string_view::npos) return false;
  // One sign and then one point may stand before the first digit: "-3", ".5" and "-.5" begin with
  // a number, "x3" and "-" do not.
  if (text[i] == '+' || text[i] == '-') ++i;
  if (i < text.size() && text[i] == '.') ++i;
  return i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]));
}

// "lokal (N)=V" and "iflokal (N)=V" with an index or value that is no number.
std::optional<std::string> lokalTrap(std::string_view line, std::string_view keyword) {
  const size_t k = keyword.size();
  // Positions count from 1: in "lokal (3)=5" the ")=" is at 9, the index at 8 and the value from
  // 11 on.
  const size_t at = lastMatch(line, ")=", long(k), long(line.size()) - 2);
  if (at == 0) return std::nullopt;  // the engine's own check reports it
  const std::string_view index = betweenPositions(line, k + 3, at - 1);
  // "iflokal (3)==1" leaves "=1" as the value, which reads as 0; hence the advice to write a
  // single "=".
  const std::string_view value = fromPosition(line, at + 2);
  const bool isCondition = keyword == "iflokal";
  const std::string what = isCondition ? "the condition tests lokal (" : "the line sets lokal (";
  if (!beginsWithNumber(value))
    return std::string(keyword) + ": the value after \")=\" is \"" + std::string(value) +
           "\", which is no number, so it reads as 0 and " + what + std::to_string(std::lround(leadingNumber(index))) +
           ")" + (isCondition ? " for 0" : " to 0") + "; write a single \"=\" and the number: " +
           std::string(keyword) + " (N)=V";
  // Reached only with a proper value, so a line wrong in both places is told of its value first.
  if (!beginsWithNumber(index))
    return std::string(keyword) + ": the index \"" + std::string(index) +
           "\" is no number, so it reads as 0 and " + what + "0); write the number in the parentheses";
  return std::nullopt;
}

// What a character does besides its behaviour: the avoidance of its start values.
std::string avoidanceText(const GameState& start, long character) {
  // Also covers 0, the character before any setcharacter line: nothing is claimed about an unknown
  // one.
  if (character < 1 || character > start.actorCount) return "";
  // Characters count from 1, the actors from 0.
  const int16_t avoidance = start.actors[static_cast<size_t>(character - 1)].avoidance;
  if (avoidance != 1 && avoidance != -1) return "";
  return "; character " + std::to_string(character) + " still steps " + (avoidance == 1 ? "away from" : "toward") +
         " the player who comes within two cells (its avoidance, which no command changes)";
}

std::optional<Trap> setnpcTrap(std::string_view line, const GameState& start, long character) {
  // The mode is the line from position 8, cut to six characters.
  std::string word(fromPosition(line, 8).substr(0, 6));
  // For a word of blanks alone the search gives npos, and npos + 1 is 0, so everything is erased
  // and the word counts as empty.
  word.erase(word.find_last_not_of(' ') + 1);
  // The word is already cut to six characters, so "circles" arrives as "circle" and is a known
  // behaviour.
  if (word.empty() || among(word, kBehaviours)) return std::nullopt;
  if (among(word, kStandStill))
    return Trap{Severity::Note, "setnpc \"" + word + "\": the engine keeps the word as the mode, which is no "
                                "behaviour, so the character stands still until a script line moves it" +
                                    avoidanceText(start, character)};
  std::string message = "setnpc \"" + word +
                        "\": the engine knows no such behaviour (only follow, circle, random and ghost), "
                        "so the character just stands still";
  const std::string_view nearest = nearestKeyword(word, kBehaviours);
  // A guess is offered only within two edits, as for "folow"; a word further off would get a
  // misleading one.
  if (editDistance(word, nearest) <= 2) message += "; did you mean \"" + std::string(nearest) + "\"?";
  return Trap{Severity::Warning, message + avoidanceText(start, character)};
}

std::optional<Trap> trapOf(std::string_view line, bool inBlock, const GameState& start, long character) {
  const std::string_view keyword = keywordOf(line);
  const int actorCount = start.actorCount;
  if (keyword == "switchscript" && inBlock)
    return Trap{Severity::Warning,
                "switchscript inside a block: the other file shares blockDepth with this one, so the first failing "
                "rule there silences the rest of it; hand over outside any block"};
  // Returns in either case, because these lines have an index and a value and not the single
  // number read below.
  if (keyword == "lokal" || keyword == "iflokal") {
    if (std::optional<std::string> message = lokalTrap(line, keyword)) return Trap{Severity::Warning, *message};
    return std::nullopt;
  }
  const double value = leadingNumber(fromPosition(line, keyword.size() + 1));
  // Without a 16-bit result neither setcharacter check applies.
  const std::optional<int16_t> number = rounded16(value);
  if (keyword == "setnpc") return setnpcTrap(line, start, character);
  // Must come before the check against actorCount: in a game of 5 characters, 17 is refused here
  // as not existing, and 6 to 16 below as unused.
  if (keyword == "setcharacter" && number && (*number < 1 || *number > kCharacterSlots))
    return Trap{Severity::Warning, "setcharacter " + std::to_string(*number) + ": there is no character " +
                                       std::to_string(*number) +
                                       " (1 is the player, 2 to 16 the others), so the character commands after "
                                       "it are ignored; use a number from 1 to " +
                                       std::to_string(actorCount)};
  if (keyword == "setcharacter" && number && *number > actorCount)
    return Trap{Severity::Warning, "setcharacter " + std::to_string(*number) + ": the game has " +
                                       std::to_string(actorCount) +
                                       " characters, so this one is never drawn or moved; use a number from 1 to " +
                                       std::to_string(actorCount)};
  // Needs its own test, since 1 lies within the range that the next check accepts.
  if (keyword == "ifplayertalksto" && value == 1)
    return Trap{Severity::Warning,
                "ifplayertalksto 1: character 1 is the player, whom nobody talks to; the condition holds whenever no "
                "talk is pending, on nearly every run; use the number of the character the player talks to"};
  // Only whole numbers are judged, so 2.5 gets no finding. With 5 characters, 0 and 6 do.
  if (keyword == "ifplayertalksto" && value == std::floor(value) && (value < 1 || value > actorCount))
    return Trap{Severity::Warning, "ifplayertalksto " + std::to_string(long(value)) + ": the game has " +
                                       std::to_string(actorCount) + " characters and the player talks only to "
                                       "characters 2 to " + std::to_string(actorCount) +
                                       ", so the block never runs"};
  return std::nullopt;
}

}  // namespace

std::vector<Finding> commandTraps(const std::string& file, const ScriptOutline& outline,
                                  const GameState& start) {
  std::vector<Finding> findings;
  long character = 0;  // unknown until a setcharacter line
  for (const OutlineLine& o : outline) {
    // Text is not carried out as commands, and comments and end-lines have no arguments to check;
    // if-lines go on to trapOf with the commands.
    if (o.textOf || o.kind == LineKind::Comment || o.kind == LineKind::EndLine) continue;
    if (std::optional<Trap> trap = trapOf(o.line->lower, o.guard.has_value(), start, character))
      findings.push_back({file, o.line->line, trap->severity, trap->message});
    const std::string_view keyword = keywordOf(o.line->lower);
    // Follows the order of the lines in the file, so a setcharacter inside a block counts for the
    // lines after it whether or not its condition would hold.
    if (o.kind == LineKind::Command && keyword == "setcharacter")
      character = std::lround(leadingNumber(fromPosition(o.line->lower, keyword.size() + 1)));
  }
  return findings;
}

}  // namespace qm::tools
