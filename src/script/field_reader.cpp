#include "script/field_reader.h"

#include <array>

namespace qm {

namespace {

constexpr uint8_t kNul = 0x00, kTab = 0x09, kLf = 0x0A, kCr = 0x0D, kBlank = 0x20, kQuote = 0x22, kComma = 0x2C;

// NUL bytes count as absent everywhere, also when deciding what follows what.
size_t skipNuls(std::span<const uint8_t> bytes, size_t p) {
  while (p < bytes.size() && bytes[p] == kNul) ++p;
  return p;
}

// The bytes that end, or may end, a plain field.
constexpr std::array<bool, 256> kSpecial = [] {
  std::array<bool, 256> t{};
  t[kNul] = t[kComma] = t[kCr] = t[kLf] = true;
  return t;
}();
bool isSpecial(uint8_t c) { return kSpecial[c]; }

size_t skipBlanks(std::span<const uint8_t> bytes, size_t p) {
  while (p < bytes.size() && (bytes[p] == kBlank || bytes[p] == kNul)) ++p;
  return p;
}

// After a carriage return that ends a field: a directly following line feed
// belongs to it.
size_t afterLineEnd(std::span<const uint8_t> bytes, size_t p) {
  p = skipNuls(bytes, p);
  if (p < bytes.size() && bytes[p] == kLf) ++p;
  return p;
}

void readQuoted(std::span<const uint8_t> bytes, size_t& p, std::string& out, size_t& contentStart) {
  const size_t n = bytes.size();
  ++p;  // the opening quote
  contentStart = p;
  while (p < n && bytes[p] != kQuote) {
    size_t run = p;
    while (run < n && bytes[run] != kQuote && bytes[run] != kNul) ++run;
    out.append(reinterpret_cast<const char*>(bytes.data() + p), run - p);
    p = run;
    if (p < n && bytes[p] == kNul) ++p;
  }
  if (p < n) ++p;  // the closing quote
  p = skipBlanks(bytes, p);
  if (p >= n) return;
  if (bytes[p] == kComma) {
    ++p;
  } else if (bytes[p] == kCr) {
    p = afterLineEnd(bytes, p + 1);
  }
  // Anything else starts the next field.
}

void readPlain(std::span<const uint8_t> bytes, size_t& p, std::string& out, size_t& contentStart) {
  const size_t n = bytes.size();
  // A line feed not after a carriage return is dropped, and so is a
  // carriage return right after such a line feed: neither ends the field.
  bool afterLoneLineFeed = false;
  bool kept = false;
  while (p < n) {
    const uint8_t c = bytes[p];
    if (c == kNul) {
      ++p;
      continue;
    }
    if (c == kComma) {
      ++p;
      break;
    }
    if (c == kCr) {
      ++p;
      if (afterLoneLineFeed) {
        afterLoneLineFeed = false;
        continue;
      }
      p = afterLineEnd(bytes, p);
      break;
    }
    if (c == kLf) {
      afterLoneLineFeed = true;
      ++p;
      continue;
    }
    afterLoneLineFeed = false;
    if (!kept) {
      // Tabs and blanks at the start are trimmed: never taken.
      if (c == kTab || c == kBlank) {
        ++p;
        continue;
      }
      kept = true;
      contentStart = p;
    }
    // Ordinary characters are taken as one run.
    size_t run = p + 1;
    while (run < n && !isSpecial(bytes[run])) ++run;
    out.append(reinterpret_cast<const char*>(bytes.data() + p), run - p);
    p = run;
  }

  size_t tail = out.size();
  while (tail > 0 && out[tail - 1] == kBlank) --tail;
  out.erase(tail);
  // A quote behind a tab still makes a quoted text, cut at the next quote.
  if (!out.empty() && out[0] == kQuote) {
    const size_t close = out.find(static_cast<char>(kQuote), 1);
    if (close != std::string::npos) out.erase(close);
    out.erase(0, 1);
  }
}

}  // namespace

bool atEndOfScript(std::span<const uint8_t> bytes, size_t position) {
  return skipNuls(bytes, position) >= bytes.size();
}

bool readField(std::span<const uint8_t> bytes, size_t& position, std::string& out, size_t& contentStart) {
  out.clear();
  size_t p = skipNuls(bytes, position);
  if (p >= bytes.size()) {
    position = p;
    contentStart = p;
    return false;
  }
  p = skipBlanks(bytes, p);
  contentStart = p;
  if (p < bytes.size() && bytes[p] == kQuote)
    readQuoted(bytes, p, out, contentStart);
  else
    readPlain(bytes, p, out, contentStart);
  position = p;
  return true;
}

}  // namespace qm
