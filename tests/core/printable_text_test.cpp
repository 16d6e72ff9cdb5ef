// Names and text from game files as they reach the terminal: nothing a
// terminal could take for a control, well-formed UTF-8 kept as it is.
#include <gtest/gtest.h>

#include "core/printable_text.h"

namespace qm {
namespace {

TEST(PrintableText, EscapesEveryControlAndMalformedByteAndKeepsCharacters) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"tiles\\title.bmp", "tiles\\title.bmp"},
      {"a\x1b[2Jb", "a\\x1b[2Jb"},
      {std::string("nul\0", 4), "nul\\x00"},
      {"del\x7f", "del\\x7f"},
      {"csi\x9b" "31m", "csi\\x9b31m"},                // a lone C1 byte: an 8-bit terminal's escape
      {"csi\xc2\x9b" "31m", "csi\\xc2\\x9b31m"},       // U+009B in UTF-8: a UTF-8 terminal's
      {"next\xc2\x85line", "next\\xc2\\x85line"},      // U+0085, the C1 next-line control
      {"caf\xc3\xa9", "caf\xc3\xa9"},                  // U+00E9
      {"\xc2\xa0nbsp", "\xc2\xa0nbsp"},                // U+00A0, the first character after C1
      {"\xe2\x82\xac \xf0\x9f\x90\x94", "\xe2\x82\xac \xf0\x9f\x90\x94"},
      {"over\xc1\x9b", "over\\xc1\\x9b"},              // an overlong ESC
      {"over\xe0\x82\x9b", "over\\xe0\\x82\\x9b"},
      {"sur\xed\xa0\x80", "sur\\xed\\xa0\\x80"},       // a surrogate
      {"cut\xe2\x82", "cut\\xe2\\x82"},                // a sequence cut short
      {"cp437 \x81\xe9", "cp437 \\x81\\xe9"},
      {"big\xf4\x90\x80\x80", "big\\xf4\\x90\\x80\\x80"},
  };
  for (const auto& [raw, shown] : cases) {
    EXPECT_EQ(printableText(raw), shown) << shown;
    EXPECT_EQ(printableText(printableText(raw)), shown) << "shown text stays as it is: " << shown;
  }
}

TEST(PrintableText, LongNamesAreCutBetweenCharacters) {
  EXPECT_EQ(printableName(std::string(kLongestShownName, 'n')), std::string(kLongestShownName, 'n'));
  EXPECT_EQ(printableName(std::string(1000, 'n')), std::string(kLongestShownName, 'n') + "...");
  // A two-byte character across the limit is left out whole.
  const std::string name = std::string(kLongestShownName - 1, 'n') + "\xc3\xa9" + "tail";
  EXPECT_EQ(printableName(name), std::string(kLongestShownName - 1, 'n') + "...");
  EXPECT_EQ(printableName(std::string(1000, '\x9b')).size(), kLongestShownName * 4 + 3);
}

}  // namespace
}  // namespace qm
