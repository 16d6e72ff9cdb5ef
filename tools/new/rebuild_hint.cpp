#include "rebuild_hint.h"

#include <unistd.h>

#include <cstdlib>
#include <string_view>

#include "core/printable_text.h"
#include "core/shell_word.h"

namespace qm::newgame {

namespace fs = std::filesystem;

namespace {

const char* const kBuildTools[] = {"quillmarsh-art", "quillmarsh-mapgen", "quillmarsh-convert", "quillmarsh-check",
                                  "quillmarsh-map", "quillmarsh-bmp", "quillmarsh-test"};

bool holdsAllTools(const fs::path& folder) {
  for (const char* tool : kBuildTools)
    if (::access((folder / tool).c_str(), X_OK) != 0) return false;
  return true;
}

bool onPath(const char* tool) {
  const char* path = std::getenv("PATH");
  std::string_view rest = path ? path : "";
  while (true) {
    const size_t colon = rest.find(':');
    const std::string_view entry = rest.substr(0, colon);
    // An empty entry is the working directory, as for the shell.
    if (::access((fs::path(entry.empty() ? "." : entry) / tool).c_str(), X_OK) == 0) return true;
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
  const std::string text = path.string().starts_with("-") ? "./" + path.string() : path.string();
  static const char kPlain[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_./-+,:@%";
  if (!text.empty() && text.find_first_not_of(kPlain) == std::string::npos) return text;
  return shellQuoted(text);
}

std::string rebuildHint(const fs::path& dir) {
  const std::string command = "sh " + shellPath(dir / "build.sh");
  if (allOnPath()) return printableText(command);
  std::error_code ec;
  const fs::path beside = fs::read_symlink("/proc/self/exe", ec).parent_path();
  if (!ec && holdsAllTools(beside)) return printableText("QUILLMARSH_BIN=" + shellPath(beside) + " " + command);
  return printableText(command) + " (with quillmarsh-art, quillmarsh-mapgen, quillmarsh-convert, quillmarsh-check, " +
         "quillmarsh-map, quillmarsh-bmp and quillmarsh-test on PATH or in the folder QUILLMARSH_BIN names)";
}

}  // namespace qm::newgame
