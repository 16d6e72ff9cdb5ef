/*
 * Builds the command that reruns a new game's build.sh, choosing the shortest form that works
 * here. Tools that are all on PATH need nothing more; otherwise the folder of the running program
 * is tried, and failing that the hint lists what is needed. A partial set counts as none in either
 * place.
 */
#include "rebuild_hint.h"

#include <cstdlib>
#include <string_view>

#include "core/printable_text.h"
#include "files/shell_word.h"
#include "files/program_path.h"
#include "files/system_calls.h"
#include "files/unicode_paths.h"

namespace qm::newgame {

namespace fs = std::filesystem;

namespace {

// The last hint in rebuildHint spells out the same names, so a change here needs one there too.
const char* const kBuildTools[] = {"quillmarsh-art", "quillmarsh-mapgen", "quillmarsh-convert", "quillmarsh-check",
                                  "quillmarsh-map", "quillmarsh-bmp", "quillmarsh-test"};

bool holdsAllTools(const fs::path& folder) {
  for (const char* tool : kBuildTools)
    if (!sys::runnable(folder / tool)) return false;
  return true;
}

// Walks the entries in order: with ":" as separator, "/a::/b" tries /a, the working directory and
// /b. An unset PATH is treated like an empty one, a single empty entry.
bool onPath(const char* tool) {
  const char* path = std::getenv("PATH");
  std::string_view rest = path ? path : "";
  while (true) {
    const size_t colon = rest.find(sys::pathListSeparator());
    const std::string_view entry = rest.substr(0, colon);
    // An empty entry is the working directory, as for the shell.
    if (sys::runnable(fs::path(entry.empty() ? "." : entry) / tool)) return true;
    if (colon == std::string_view::npos) return false;
    rest.remove_prefix(colon + 1);
  }
}

bool allOnPath() {
  for (const char* tool : kBuildTools)
    if (!onPath(tool)) return false;
  return true;
}

}  // namespace

std::string shellPath(const fs::path& path) {
  const std::string name = utf8Name(path);
  // Without the prefix a folder named "-x" would be read as an option.
  const std::string text = name.starts_with("-") ? "./" + name : name;
  static const char kPlain[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_./-+,:@%";
  // An empty text must be quoted, or the shell would see no word at all. Characters outside the
  // list, such as a blank, "$" or "~", also lead to quoting.
  if (!text.empty() && text.find_first_not_of(kPlain) == std::string::npos) return text;
  return shellQuoted(text);
}

std::string rebuildHint(const fs::path& dir) {
  const std::string command = "sh " + shellPath(dir / "build.sh");
  if (allOnPath()) return printableText(command);
  const std::optional<fs::path> program = programPath();
  const fs::path beside = program ? program->parent_path() : fs::path();
  // An assignment in front of a command holds for that command only, so the user's shell keeps its
  // own settings.
  if (program && holdsAllTools(beside)) return printableText("QUILLMARSH_BIN=" + shellPath(beside) + " " + command);
  return printableText(command) + " (with quillmarsh-art, quillmarsh-mapgen, quillmarsh-convert, quillmarsh-check, " +
         "quillmarsh-map, quillmarsh-bmp and quillmarsh-test on PATH or in the folder QUILLMARSH_BIN names)";
}

}  // namespace qm::newgame
