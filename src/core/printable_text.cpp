/*
 * Copies text byte by byte and writes control bytes and DEL as four-character escapes; bytes from
 * 0x80 up pass unchanged.
 */
#include "core/printable_text.h"

namespace qm {

std::string printableText(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (const char ch : text) {
    const auto c = static_cast<unsigned char>(ch);
    if (c >= 0x20 && c != 0x7F) {
      out += ch;
      continue;
    }
    static const char digits[] = "0123456789abcdef";
    out += "\\x";
    // Byte 0x1B gives the digits 1 and b.
    out += digits[c >> 4];
    out += digits[c & 15];
  }
  return out;
}

std::string printableName(std::string_view name) {
  if (name.size() <= kLongestShownName) return printableText(name);
  // Cutting comes before escaping, so 300 control bytes still give 1200 characters.
  return printableText(name.substr(0, kLongestShownName)) + "...";
}

}  // namespace qm
