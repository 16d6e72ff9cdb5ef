/*
 * Wraps text in single quotes for the shell: it's becomes 'it'\''s'.
 */
#include "files/shell_word.h"

namespace qm {

std::string shellQuoted(std::string_view text) {
  std::string out = "'";
  for (char c : text) out += c == '\'' ? std::string_view("'\\''") : std::string_view(&c, 1);
  return out + "'";
}

}  // namespace qm
