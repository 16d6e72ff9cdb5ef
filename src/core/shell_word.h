#pragma once
// A path in a command that messages suggest: one word for any shell,
// whatever it holds, a single quote in it included.
#include <string>
#include <string_view>

namespace qm {

// In single quotes; a quote inside is closed, escaped and opened again.
inline std::string shellQuoted(std::string_view text) {
  std::string out = "'";
  for (char c : text) out += c == '\'' ? std::string_view("'\\''") : std::string_view(&c, 1);
  return out + "'";
}

}  // namespace qm
