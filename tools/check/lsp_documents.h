#pragma once
// The documents an editor holds: where they stand in a game folder, and
// their text as the engine would read it.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qm::tools {

// The path of a "file:" URI, percent escapes decoded; nothing for any other
// URI, a relative path or a NUL byte.
std::optional<std::filesystem::path> pathOfUri(std::string_view uri);
std::string uriOfPath(const std::filesystem::path& path);

// A script of a game: GAME/script/NAME.txt, else NAME in the workspace
// folder's script folder when the workspace is a game folder.
struct ScriptPlace {
  std::filesystem::path gameDir;
  std::string name;  // inside script\ ("mainscr.txt")
};
std::optional<ScriptPlace> scriptPlaceOf(const std::filesystem::path& document, const std::filesystem::path& workspace);

// The editor's text as single bytes: scripts are single-byte text, so a
// character up to U+00FF is its byte, any other a "?" for each UTF-16 unit
// it takes, which keeps the columns the editor counts.
std::vector<uint8_t> singleByteText(std::string_view utf8);

// The lines of a text that end in CR LF, a lone CR or a lone LF, as the
// checker counts them.
class TextLines {
 public:
  explicit TextLines(std::string_view text);
  // Line `index` (0-based) without its line end; empty past the end.
  std::string_view line(size_t index) const;

 private:
  std::string_view text_;
  std::vector<size_t> starts_;
};

}  // namespace qm::tools
