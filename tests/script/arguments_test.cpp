/*
 * Pins down the text helpers that script commands use to take numbers, keywords and substrings out
 * of a line. Positions count from 1, which leaves 0 free to mean that nothing was found.
 */
#include "script/arguments.h"

#include <gtest/gtest.h>

#include <cmath>

namespace qm {
namespace {

TEST(LeadingNumber, ReadsSignDigitsAndPoint) {
  struct Case {
    const char* text;
    double value;
  };
  // Reading stops at the first character that does not fit, so "1e3" gives 1 and "0x10" gives 0;
  // text without a leading number gives 0.
  const Case cases[] = {
      {" 12", 12},       {"\t 12.5)", 12.5}, {"-3;4", -3},  {"+7", 7},   {".5", 0.5},    {"5.", 5},
      {"abc", 0},        {"", 0},           {" -", 0},     {"1e3", 1},  {"0x10", 0},    {"12 34", 12},
      {"- 5", 0},        {"3.25at", 3.25},  {"007", 7},    {"-.25", -0.25},
  };
  for (const Case& c : cases) EXPECT_EQ(leadingNumber(c.text), c.value) << c.text;
  EXPECT_EQ(leadingNumber(std::string(400, '9')), HUGE_VAL);
  EXPECT_EQ(leadingNumber("0." + std::string(400, '0') + "1"), 0.0);
  EXPECT_EQ(leadingNumber("0.3"), 0.3);  // the nearest double, as written
}

TEST(Rounded16, HalvesGoToEvenAndOutOfRangeIsRefused) {
  EXPECT_EQ(rounded16(2.5), 2);
  EXPECT_EQ(rounded16(3.5), 4);
  EXPECT_EQ(rounded16(-2.5), -2);
  EXPECT_EQ(rounded16(12.5), 12);
  EXPECT_EQ(rounded16(13.5), 14);
  EXPECT_EQ(rounded16(32767.4), 32767);
  EXPECT_EQ(rounded16(-32768.5), -32768);
  // The tie would go to the even 32768, one above the 16-bit range, whereas -32768.5 above rounds
  // back into it.
  EXPECT_EQ(rounded16(32767.5), std::nullopt);
  EXPECT_EQ(rounded16(HUGE_VAL), std::nullopt);
}

TEST(Positions, CountFromOneAndNeverPassTheLine) {
  EXPECT_EQ(fromPosition("settile (1;2)", 10), "1;2)");
  EXPECT_EQ(fromPosition("settile", 10), "");
  // Both ends are included: "a" stands at position 15 and the last "t" at 19.
  EXPECT_EQ(betweenPositions("switchscript (a.txt)", 15, 19), "a.txt");
  EXPECT_EQ(betweenPositions("abc", 3, 2), "");
  EXPECT_EQ(keywordOf("setxpos 5"), "setxpos");
  EXPECT_EQ(keywordOf("setxpos"), "setxpos");
  EXPECT_EQ(keywordOf("setxpos\t5"), "setxpos\t5");
}

TEST(Positions, LastMatchInWindow) {
  EXPECT_EQ(lastMatch("lokal (7)=12", ")=", 5, 10), 9u);
  EXPECT_EQ(lastMatch("lokal (7) =12", ")=", 5, 11), 0u);
  // The upper bound limits where a match may start, so the one at 14 counts although its "="
  // stands at 15.
  EXPECT_EQ(lastMatch("lokal (1)=5(2)=6", ")=", 5, 14), 14u);
  EXPECT_EQ(lastMatch("lokal (1)=", ")=", 5, 8), 0u);  // the last two characters lie outside the window
  EXPECT_EQ(lastMatch("at", "at", -5, 1), 1u);
}

}  // namespace
}  // namespace qm
