#pragma once
// What an editor may offer at the cursor of a script line: the keywords at
// its start, then behaviours, character numbers and the names of the game
// folder's scripts and pictures after the keywords that take them.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qm::tools {

struct Completion {
  enum class Kind { Keyword, Value, File };
  std::string label;
  Kind kind = Kind::Keyword;
  std::string detail;
  std::string insertText;  // the label when empty
};

struct Completions {
  std::vector<Completion> items;
  bool incomplete = false;  // the folder holds more names than are offered
};

// `lineBefore` is the line up to the cursor; `gameDir` empty when the
// document belongs to no game folder.
Completions completionsFor(std::string_view lineBefore, const std::optional<std::filesystem::path>& gameDir);

}  // namespace qm::tools
