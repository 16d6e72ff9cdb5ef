#pragma once
// Decimal text of digits with at most one dot, read as the nearest double.
// Goes through the C library (in the "C" locale, which the engine never
// changes): both toolchains the engine builds with round it correctly.
#include <optional>
#include <string_view>

namespace qm {

struct DecimalValue {
  double value = 0;
  bool outOfRange = false;  // value is then +inf (too large) or 0 (too small)
};

// nullopt unless the whole text is such a number.
std::optional<DecimalValue> parsePlainDecimal(std::string_view text);

}  // namespace qm
