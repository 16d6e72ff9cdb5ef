/*
 * Checks that parsePlainDecimal takes digits with at most one point, flags values outside the
 * range of a double, and gives nothing for signs, exponents, blanks and other notations.
 */
#include "core/decimal_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace qm {
namespace {

TEST(DecimalText, ReadsPlainDecimalsAsTheNearestDouble) {
  const std::pair<std::string, double> cases[] = {
      {"12.5", 12.5},      {"0.1", 0.1}, {"5.", 5.0},  {".5", 0.5}, {"007", 7.0},
      {"12345678901234567890.5", 12345678901234567890.5}, {"0.30000000000000000001", 0.30000000000000000001},
      {"2.675", 2.675},
  };
  for (const auto& [text, value] : cases) {
    const std::optional<DecimalValue> got = parsePlainDecimal(text);
    ASSERT_TRUE(got) << text;
    // The comparison is exact, without tolerance, against the literal as the compiler rounds it.
    EXPECT_EQ(got->value, value) << text;
    EXPECT_FALSE(got->outOfRange) << text;
  }
}

TEST(DecimalText, OutOfRangeIsInfinityOrZero) {
  // This is 10^400, above the largest double of about 1.8e308.
  const std::optional<DecimalValue> huge = parsePlainDecimal("1" + std::string(400, '0'));
  ASSERT_TRUE(huge);
  EXPECT_TRUE(huge->outOfRange);
  EXPECT_EQ(huge->value, HUGE_VAL);
  // This is 10^-401, below the smallest positive double of about 4.9e-324.
  const std::optional<DecimalValue> tiny = parsePlainDecimal("0." + std::string(400, '0') + "1");
  ASSERT_TRUE(tiny);
  EXPECT_TRUE(tiny->outOfRange);
  EXPECT_EQ(tiny->value, 0.0);
}

TEST(DecimalText, RefusesAnythingElse) {
  for (const char* text : {"", ".", "1.2.3", "-1", "+1", "1e5", " 1", "1 ", "0x10", "inf", "nan", "1,5"})
    EXPECT_FALSE(parsePlainDecimal(text)) << text;
}

}  // namespace
}  // namespace qm
