/*
 * Feeds short in-memory texts to the number reader and checks both outcomes: accepted numbers come
 * back by value until the text runs out, and a bad one throws a file-access error naming its line.
 */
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
  // Twelve digits after the leading zeros still read, as in 000999999999999.
  for (const Case& c : {Case{"0000000000000059", 59}, Case{"-0000000000000000999", -999}, Case{"+00000000000000007", 7},
                        Case{"00000000000000000000", 0}, Case{"000999999999999", 999999999999},
                        Case{"-999999999999", -999999999999}}) {
    SCOPED_TRACE(c.text);
    NumberFile file = fileOf(std::string(c.text) + " \r\n");
    EXPECT_EQ(file.require(), c.value);
    EXPECT_EQ(file.next(), std::nullopt);
  }
}

TEST(NumberFile, ThirteenSignificantDigitsOrOtherTextAreNoWholeNumberOnTheirLine) {
  struct Case {
    const char* text;
    const char* line;  // where the message must point
  };
  for (const Case& c : {Case{"1234567890123", "line 1"}, Case{"-00001000000000000", "line 1"}, Case{"0x10", "line 1"},
                        Case{"-", "line 1"}, Case{"+", "line 1"}, Case{"00 7a", "line 1"},
                        Case{"1 2\r\n3\r\n\r\n4,5\r\n6 7x\r\n8\r\n", "line 5"},
                        Case{"1\n2\n3\n4\n-\n", "line 5"}}) {
    SCOPED_TRACE(c.text);
    NumberFile file = fileOf(c.text);
    try {
      // A zero does not end the loop, since an optional holding 0 is still true; "00 7a" therefore
      // gets as far as 7a.
      while (file.next()) {
      }
      ADD_FAILURE() << "read as numbers";
    } catch (const FatalError& e) {
      EXPECT_EQ(e.kind(), ErrorKind::FileAccess);
      const std::string message = e.what();
      EXPECT_NE(message.find(std::string(c.line) + ": \""), std::string::npos) << message;
      EXPECT_NE(message.find("is not a whole number"), std::string::npos) << message;
    }
  }
}

}  // namespace
}  // namespace qm
