#include "core/printable_text.h"

namespace qm {

namespace {

// The length of the well-formed UTF-8 sequence of a printable character at
// the start of `text` (no overlong form, surrogate or C1 control), else 0.
size_t printableSequence(std::string_view text) {
  const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(0);
  if (lead >= 0x20 && lead < 0x7F) return 1;
  size_t length = 0;
  char32_t point = 0;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    point = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    point = lead & 0x0F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    point = lead & 0x07;
  } else {
    return 0;
  }
  if (text.size() < length) return 0;
  for (size_t i = 1; i < length; ++i) {
    if ((byte(i) & 0xC0) != 0x80) return 0;
    point = point << 6 | (byte(i) & 0x3F);
  }
  static constexpr char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
  if (point < kSmallest[length] || point > 0x10FFFF || (point >= 0xD800 && point <= 0xDFFF)) return 0;
  if (point <= 0x9F) return 0;
  return length;
}

}  // namespace

std::string printableText(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  while (!text.empty()) {
    if (const size_t length = printableSequence(text)) {
      out += text.substr(0, length);
      text.remove_prefix(length);
      continue;
    }
    const auto c = static_cast<unsigned char>(text.front());
    static const char digits[] = "0123456789abcdef";
    out += "\\x";
    out += digits[c >> 4];
    out += digits[c & 15];
    text.remove_prefix(1);
  }
  return out;
}

std::string printableName(std::string_view name) {
  if (name.size() <= kLongestShownName) return printableText(name);
  const auto byte = [&](size_t i) { return static_cast<unsigned char>(name[i]); };
  size_t cut = kLongestShownName;
  // A character cut in two is left out whole: back to its lead byte, if any.
  size_t start = cut;
  while (start + 3 > cut && (byte(start) & 0xC0) == 0x80) --start;
  if (byte(start) >= 0xC2) cut = start;
  return printableText(name.substr(0, cut)) + "...";
}

}  // namespace qm
