/*
 * Takes script lines apart: numbers, keywords, substrings and separator searches, plus rounding to
 * 16 bits. Positions count from 1, which leaves 0 free as lastMatch's "not found". Ranges reaching
 * outside the line are trimmed or give an empty view.
 */
#include "script/arguments.h"

#include <cmath>

#include "core/decimal_text.h"

namespace qm {

namespace {
bool isDigit(char c) { return c >= '0' && c <= '9'; }
}  // namespace

double leadingNumber(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  const size_t start = i;
  size_t wholeDigits = 0, fractionDigits = 0;
  bool nonZeroWhole = false;
  while (i < text.size() && isDigit(text[i])) {
    nonZeroWhole |= text[i] != '0';
    ++i;
    ++wholeDigits;
  }
  if (i < text.size() && text[i] == '.') {
    ++i;
    while (i < text.size() && isDigit(text[i])) {
      ++i;
      ++fractionDigits;
    }
  }
  // Text such as "-" or "." reads as zero; past this point there is at least one digit for
  // parsePlainDecimal, whose result is used unchecked.
  if (wholeDigits + fractionDigits == 0) return 0.0;
  // Up to 15 digits: the digits as an integer divided by a power of ten
  // are exact and correctly rounded, as the library's reading would give.
  if (wholeDigits + fractionDigits <= 15) {
    static constexpr double kPowers[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                         1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    int64_t digits = 0;
    for (size_t k = start; k < i; ++k)
      if (text[k] != '.') digits = digits * 10 + (text[k] - '0');
    // For "-12.50" digits is 1250 and fractionDigits 2, so 1250 / 100 gives 12.5 before the sign.
    const double value = static_cast<double>(digits) / kPowers[fractionDigits];
    return negative ? -value : value;
  }
  const DecimalValue parsed = *parsePlainDecimal(text.substr(start, i - start));
  double value = parsed.value;
  // With a nonzero whole digit the number is at least 1 and can only be too large; without one it
  // can only be too small.
  if (parsed.outOfRange) value = nonZeroWhole ? HUGE_VAL : 0.0;
  return negative ? -value : value;
}

std::string_view keywordOf(std::string_view line) {
  const size_t blank = line.find(' ');
  return blank == std::string_view::npos ? line : line.substr(0, blank);
}

std::string_view fromPosition(std::string_view line, size_t from) {
  if (from < 1) from = 1;
  return from > line.size() ? std::string_view{} : line.substr(from - 1);
}

// Both ends are included: positions 2 to 4 of "abcdef" give "bcd".
std::string_view betweenPositions(std::string_view line, size_t from, size_t to) {
  if (from < 1) from = 1;
  if (to > line.size()) to = line.size();
  return to < from ? std::string_view{} : line.substr(from - 1, to - from + 1);
}

size_t lastMatch(std::string_view line, std::string_view separator, long first, long last) {
  // The last start at which the separator still fits; signed, because a separator longer than the
  // line makes it zero or less and the loop then never runs.
  const long lastFitting = static_cast<long>(line.size()) - static_cast<long>(separator.size()) + 1;
  if (last > lastFitting) last = lastFitting;
  if (first < 1) first = 1;
  for (long p = last; p >= first; --p)
    if (line.compare(static_cast<size_t>(p - 1), separator.size(), separator) == 0) return static_cast<size_t>(p);
  return 0;
}

std::optional<int16_t> rounded16(double value) {
  const double magnitude = std::fabs(value);
  if (!(magnitude <= 32768.5)) return std::nullopt;  // NaN too
  // Adding and taking away 2^52 rounds to an integer, halves to even (the
  // default rounding mode), without a library call.
  const double r = std::copysign((magnitude + 0x1p52) - 0x1p52, value);
  // Checked after rounding: -32768.5 goes to the even -32768 and passes, while 32767.5 goes to
  // 32768 and is refused.
  if (r < -32768.0 || r > 32767.0) return std::nullopt;
  return static_cast<int16_t>(r);
}

}  // namespace qm
