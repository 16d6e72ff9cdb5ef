#include "gfx/font_list.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace qm {
namespace {

std::vector<std::string> fields(std::string_view text) {
  return readFontListFields({reinterpret_cast<const uint8_t*>(text.data()), text.size()});
}

TEST(FontList, FieldRules) {
  struct Case {
    const char* text;
    std::vector<std::string> want;
  };
  const std::vector<Case> cases = {
      {"A\r\nB\r\nC\r\n", {"A", "B", "C"}},
      {"A,B\r\n", {"A", "B"}},
      {"  A  \r\n", {"A"}},
      {"\r\nA\r\n", {"", "A"}},              // an empty line is an empty entry
      {"\",\"\r\n\" \"\r\n", {",", " "}},    // quotes keep commas and blanks
      {"A\nB\r\n", {"AB"}},                  // a lone LF is dropped, it ends nothing
      {"A\r\n\nB\r\n", {"A", "B"}},
      {"Z", {"Z"}},                          // the last line needs no line end
      {"\"x\"rest,y\r\n", {"x", "y"}},
      {"\"ab\r\nC\r\n", {"ab", "C"}},        // an unclosed quote ends with its line
      {"a b\r\n", {"a b"}},
      {"", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(fields(c.text), c.want) << c.text;
}

}  // namespace
}  // namespace qm
