#include "core/lower_case.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace qm {

namespace {
char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + ('a' - 'A')) : c; }
}  // namespace

void lowerCaseInPlace(std::string& text) { lowerCasePrefix(text, text.size()); }

void lowerCasePrefix(std::string& text, size_t count) {
  char* p = text.data();
  const size_t n = std::min(count, text.size());
  size_t i = 0;
  // Eight bytes at a time: 0x20 is added to each byte holding A-Z, and only
  // to those (bytes of 128 and above stay as they are).
  constexpr uint64_t kHigh = 0x8080808080808080ull;
  for (; i + 8 <= n; i += 8) {
    uint64_t w;
    std::memcpy(&w, p + i, 8);
    const uint64_t low7 = w & ~kHigh;
    const uint64_t atLeastA = low7 + 0x3F3F3F3F3F3F3F3Full;  // high bit set from 'A' (0x41) on
    const uint64_t aboveZ = low7 + 0x2525252525252525ull;    // high bit set from '[' (0x5B) on
    w |= (~w & atLeastA & ~aboveZ & kHigh) >> 2;
    std::memcpy(p + i, &w, 8);
  }
  for (; i < n; ++i) p[i] = lower(p[i]);
}

std::string lowerCased(std::string_view text) {
  std::string out(text);
  lowerCaseInPlace(out);
  return out;
}

bool equalsIgnoringCase(std::string_view text, std::string_view lowerCaseWord) {
  if (text.size() != lowerCaseWord.size()) return false;
  for (size_t i = 0; i < text.size(); ++i)
    if (lower(text[i]) != lowerCaseWord[i]) return false;
  return true;
}

}  // namespace qm
