/*
 * Warns about commands and conditions the engine accepts but that act differently from what they
 * seem to say. commandTraps walks the outline, hands the lower-cased lines that can be carried out
 * to trapOf, and turns a returned message into a warning on that line. trapOf judges one line from
 * its keyword, its leading number and whether a guard encloses it, and leaves the behaviour word
 * of setnpc to setnpcTrap. No state passes from one line to the next.
 */
#include "command_traps.h"

#include <algorithm>

#include "nearest_keyword.h"
#include "script/arguments.h"

namespace qm::tools {

namespace {

constexpr int kCharacterSlots = 16;
// The behaviours the engine acts on; any other mode stands still.
const std::vector<std::string_view> kBehaviours = {"follow", "circle", "random", "ghost"};
// Words that say "stand still" on purpose.
const std::vector<std::string_view> kStandStill = {"wait", "stay", "stand", "stop", "still", "idle", "none"};

bool among(std::string_view word, const std::vector<std::string_view>& words) {
  return std::find(words.begin(), words.end(), word) != words.end();
}

std::optional<std::string> setnpcTrap(std::string_view line) {
  // The mode is the line from position 8, cut to six characters.
  std::string word(fromPosition(line, 8).substr(0, 6));
  // A word of blanks alone gives npos, and npos + 1 wraps to 0, so the whole word is erased and
  // the empty test below catches it.
  word.erase(word.find_last_not_of(' ') + 1);
  if (word.empty() || among(word, kBehaviours) || among(word, kStandStill)) return std::nullopt;
  std::string message = "setnpc \"" + word +
                        "\": the engine knows no such behaviour (only follow, circle, random and ghost), "
                        "so the character just stands still";
  const std::string_view nearest = nearestKeyword(word, kBehaviours);
  // A suggestion needs at most two edits: "folow" is one from "follow", while a word far from all
  // four gets none.
  if (editDistance(word, nearest) <= 2) message += "; did you mean \"" + std::string(nearest) + "\"?";
  return message;
}

std::optional<std::string> trapOf(std::string_view line, bool inBlock, int actorCount) {
  const std::string_view keyword = keywordOf(line);
  if (keyword == "switchscript" && inBlock)
    return std::string(
        "switchscript inside a block: the other file shares blockDepth with this one, so the first failing rule "
        "there silences the rest of it; hand over outside any block");
  const double value = leadingNumber(fromPosition(line, keyword.size() + 1));
  const std::optional<int16_t> number = rounded16(value);
  if (keyword == "setnpc") return setnpcTrap(line);
  // With an actorCount of 5, numbers 6 to 16 warn; beyond the 16 slots this check stays quiet.
  if (keyword == "setcharacter" && number && *number > actorCount && *number <= kCharacterSlots)
    return "setcharacter " + std::to_string(*number) + ": the game has " + std::to_string(actorCount) +
           " characters, so this one is never drawn or moved; use a number from 1 to " + std::to_string(actorCount);
  if (keyword == "ifplayertalksto" && value == 1)
    return std::string(
        "ifplayertalksto 1: character 1 is the player, whom nobody talks to; the condition holds whenever no talk "
        "is pending, on nearly every run; use the number of the character the player talks to");
  return std::nullopt;
}

}  // namespace

std::vector<Finding> commandTraps(const std::string& file, const std::vector<OutlineLine>& outline, int actorCount) {
  std::vector<Finding> findings;
  for (const OutlineLine& o : outline) {
    // Text box content is shown, not carried out; if-lines stay in because ifplayertalksto is one
    // of them.
    if (o.textOf || o.kind == LineKind::Comment || o.kind == LineKind::EndLine) continue;
    if (std::optional<std::string> message = trapOf(o.line->lower, !o.guard.empty(), actorCount))
      findings.push_back({file, o.line->line, Severity::Warning, *message});
  }
  return findings;
}

}  // namespace qm::tools
