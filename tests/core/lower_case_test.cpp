// Lower-casing: A-Z only, every other byte kept, at any length
// and offset (the long form works eight bytes at a time).
#include <gtest/gtest.h>

#include <string>

#include "core/lower_case.h"

namespace qm {
namespace {

// The plain byte-by-byte reference: 'A' (65) becomes 'a' (97), and bytes outside the range come
// back unchanged.
char lowerOne(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; }

TEST(LowerCase, EveryByteValueAtEveryPlaceOfAWord) {
  // Offsets 0 to 16 put the byte at each place of two eight-byte words and at the start of a
  // third.
  for (int offset = 0; offset < 17; ++offset)
    for (int value = 0; value < 256; ++value) {
      std::string text(static_cast<size_t>(offset), 'Q');
      text += static_cast<char>(value);
      // These are the neighbours of A-Z and a-z, then 0, 'A' and 'Z' with the top bit set, which
      // must not pass for letters.
      text += "Zz@[`{\x80\xC1\xDA";
      std::string expected = text;
      for (char& c : expected) c = lowerOne(c);
      lowerCaseInPlace(text);
      ASSERT_EQ(text, expected) << "byte " << value << " at " << offset;
    }
}

TEST(LowerCase, APrefixLeavesTheRestAsItWas) {
  // Nothing, part of a word, one whole word, a word and three bytes, and more than the 27
  // characters there are.
  for (size_t count : {size_t{0}, size_t{3}, size_t{8}, size_t{11}, size_t{40}}) {
    std::string text = "IFLOKAL (1)=2 AND MORE TEXT";
    std::string expected = text;
    for (size_t i = 0; i < count && i < expected.size(); ++i) expected[i] = lowerOne(expected[i]);
    lowerCasePrefix(text, count);
    EXPECT_EQ(text, expected) << count;
  }
}

TEST(LowerCase, ACopyAndAComparisonSeeOnlyAToZ) {
  const std::string text = "Tiles\\TITLE.BMP \xC4\xD6";
  EXPECT_EQ(lowerCased(text), "tiles\\title.bmp \xC4\xD6");
  EXPECT_EQ(text, "Tiles\\TITLE.BMP \xC4\xD6");
  EXPECT_TRUE(equalsIgnoringCase("IfLokal", "iflokal"));
  // The two bytes differ by 32, just as 'A' and 'a' do, yet must stay different.
  EXPECT_FALSE(equalsIgnoringCase("\xC4", "\xE4"));
  EXPECT_FALSE(equalsIgnoringCase("iflokal", "iflokal "));
}

}  // namespace
}  // namespace qm
