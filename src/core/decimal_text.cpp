/*
 * Checks each character before strtod sees the text, so signs, exponents, blanks and "inf" are
 * refused and strtod only has to convert.
 */
#include "core/decimal_text.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <string>

namespace qm {

std::optional<DecimalValue> parsePlainDecimal(std::string_view text) {
  bool digits = false;
  int dots = 0;
  for (char c : text) {
    if (c >= '0' && c <= '9') digits = true;
    else if (c == '.' && ++dots == 1) continue;
    else return std::nullopt;
  }
  if (!digits) return std::nullopt;
  const std::string copy(text);
  char* end = nullptr;
  errno = 0;
  const double value = std::strtod(copy.c_str(), &end);
  if (end != copy.c_str() + copy.size()) return std::nullopt;
  // strtod reports both extremes as ERANGE; comparing with 1 tells overflow from underflow. errno
  // is cleared beforehand because success leaves it unchanged.
  if (errno == ERANGE) return DecimalValue{value > 1 ? HUGE_VAL : 0.0, true};
  return DecimalValue{value, false};
}

}  // namespace qm
