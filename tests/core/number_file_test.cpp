#include "core/number_file.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/fatal_error.h"

namespace qm {
namespace {

NumberFile fileOf(const std::string& text) { return NumberFile(std::vector<uint8_t>(text.begin(), text.end()), "n.txt"); }

TEST(NumberFile, LeadingZerosDoNotCountAgainstTheLongestNumber) {
  struct Case {
    const char* text;
    int64_t value;
  };
  for (const Case& c : {Case{"0000000000000059", 59}, Case{"-0000000000000000999", -999}, Case{"+00000000000000007", 7},
                        Case{"00000000000000000000", 0}, Case{"000999999999999", 999999999999},
                        Case{"-999999999999", -999999999999}}) {
    SCOPED_TRACE(c.text);
    NumberFile file = fileOf(std::string(c.text) + " \r\n");
    EXPECT_EQ(file.require(), c.value);
    EXPECT_EQ(file.next(), std::nullopt);
  }
}

TEST(NumberFile, ThirteenSignificantDigitsOrOtherTextAreNoWholeNumber) {
  for (const char* text : {"1234567890123", "-00001000000000000", "0x10", "-", "+", "00 7a"}) {
    SCOPED_TRACE(text);
    NumberFile file = fileOf(text);
    try {
      while (file.next()) {
      }
      ADD_FAILURE() << "read as numbers";
    } catch (const FatalError& e) {
      EXPECT_EQ(e.kind(), ErrorKind::FileAccess);
      EXPECT_NE(std::string(e.what()).find("is not a whole number"), std::string::npos) << e.what();
    }
  }
}

}  // namespace
}  // namespace qm
