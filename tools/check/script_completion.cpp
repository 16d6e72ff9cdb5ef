/*
 * Turns the text before the cursor into a list of offers, looking at that one line only. Leading
 * blanks are dropped and the rest is lower-cased; until a space follows the first word the
 * keywords are offered, and after it that word chooses what comes next: behaviours, character
 * numbers or file names. The lists are not narrowed by what has been typed so far. Without a game
 * folder the file names are left out, and a line that fits no case gets an empty list.
 */
#include "script_completion.h"

#include <algorithm>
#include <memory>
#include <set>

#include "core/fatal_error.h"
#include "core/game_state.h"
#include "core/lower_case.h"
#include "core/printable_text.h"
#include "files/atomic_writer.h"
#include "files/game_files.h"
#include "keyword_docs.h"
#include "script/commands.h"
#include "script/conditions.h"

namespace qm::tools {

namespace fs = std::filesystem;

namespace {

// A folder of a stranger's game may hold any number of entries.
constexpr size_t kMostNames = 500;
// Counts entries that are skipped too, so a folder full of unsuitable files also ends the look.
constexpr size_t kMostEntriesLooked = 20000;

// The words "setnpc" gives a meaning to; any other stands still.
const std::vector<std::string_view> kBehaviours = {"follow", "circle", "random", "ghost"};

std::string firstLineOf(const std::string& text) { return text.substr(0, text.find('\n')); }

void addKeywords(Completions& out, const std::vector<std::string_view>& keywords) {
  for (std::string_view k : keywords)
    out.items.push_back({std::string(k), Completion::Kind::Keyword, firstLineOf(keywordDoc(k)), {}});
}

int gameCharacters() {
  auto g = std::make_unique<GameState>();  // large tables: off the stack
  setStartValues(*g, DeveloperSettings{});
  return g->actorCount;
}

// The count is worked out on the first call and kept for later ones; a `first` above it adds
// nothing.
void addCharacters(Completions& out, int first) {
  static const int count = gameCharacters();
  for (int c = first; c <= count; ++c)
    out.items.push_back({std::to_string(c), Completion::Kind::Value, c == 1 ? "the player" : "a character", {}});
}

// The names in a folder of the game that a script line can name: lower case
// (script lines are lower-cased), printable and without a comma (which would
// split the line).
void addNames(Completions& out, const fs::path& gameDir, std::string_view folder, std::string_view extension,
              const std::string& prefix, const std::string& suffix) {
  // Sorts the names and merges those that differ only in capitals, as "A.bmp" and "a.bmp" can on
  // some file systems.
  std::set<std::string> names;
  try {
    const fs::path dir = GameFiles(gameDir).resolveExisting(folder);
    std::error_code ec;
    size_t looked = 0;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
      // Tested before the entry is looked at: once 500 names are found, one further entry, even a
      // folder, marks the list incomplete.
      if (++looked > kMostEntriesLooked || names.size() == kMostNames) {
        out.incomplete = true;
        break;
      }
      std::error_code typeError;
      if (!it->is_regular_file(typeError)) continue;
      std::string name = lowerCased(it->path().filename().string());
      if (isWriterTemporary(name) || name.find(',') != std::string::npos || printableName(name) != name) continue;
      if (!extension.empty()) {
        // A file called just ".bmp" would leave an empty name.
        if (!name.ends_with(extension) || name.size() == extension.size()) continue;
        name.resize(name.size() - extension.size());
      }
      names.insert(name);
    }
  } catch (const FatalError&) {
    return;  // no such folder: nothing to offer
  }
  for (const std::string& name : names)
    out.items.push_back({name, Completion::Kind::File, std::string(folder) + "\\" + name + std::string(extension),
                         prefix + name + suffix});
}

}  // namespace

Completions completionsFor(std::string_view lineBefore, const std::optional<fs::path>& gameDir) {
  Completions out;
  const size_t start = lineBefore.find_first_not_of(" \t");
  const std::string line = lowerCased(start == std::string_view::npos ? std::string_view{} : lineBefore.substr(start));
  const size_t blank = line.find(' ');
  if (blank == std::string::npos) {
    addKeywords(out, commandKeywords());
    addKeywords(out, conditionKeywords());
    for (std::string_view word : {"end", "rem", "closetextbox"})
      out.items.push_back({std::string(word), Completion::Kind::Keyword, {}, {}});
    return out;
  }
  const std::string keyword = line.substr(0, blank);
  const std::string argument = line.substr(blank + 1);
  // Holds only while the first word after the keyword is being typed: "setnpc fo" gets offers,
  // "setnpc follow " none.
  if (keyword == "setnpc" && argument.find(' ') == std::string::npos) {
    for (std::string_view b : kBehaviours)
      out.items.push_back({std::string(b), Completion::Kind::Value, "behaviour", {}});
  } else if (keyword == "setcharacter" || keyword == "ifplayertalksto") {
    // Character 1 is the player, whom nobody talks to.
    addCharacters(out, keyword == "setcharacter" ? 1 : 2);
  } else if (keyword == "switchscript" && gameDir) {
    // A bracket already typed is not inserted again: after "switchscript " the insert text is
    // "(mainscr.txt)", after "switchscript (" it is "mainscr.txt)".
    const bool opened = argument.find('(') != std::string::npos;
    addNames(out, *gameDir, "script", "", opened ? "" : "(", ")");
  } else if (keyword == "displayimage" && gameDir) {
    addNames(out, *gameDir, "tiles", ".bmp", "", "");
  }
  return out;
}

}  // namespace qm::tools
