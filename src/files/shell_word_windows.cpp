#include "files/shell_word.h"

namespace qm {

// Backslashes are doubled only before a quote, the closing one included, so
// that a folder's trailing backslash stays a backslash.
std::string shellQuoted(std::string_view text) {
  std::string out = "\"";
  size_t backslashes = 0;
  for (char c : text) {
    if (c == '\\') {
      ++backslashes;
      continue;
    }
    out.append(c == '"' ? 2 * backslashes + 1 : backslashes, '\\');
    backslashes = 0;
    out += c;
  }
  out.append(2 * backslashes, '\\');
  return out + "\"";
}

}  // namespace qm
