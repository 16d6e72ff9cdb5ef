/*
 * Cuts byte strings into script fields with readField and atEndOfScript and compares them with the
 * expected lines. The caller owns position and hands it from call to call, so each read goes on
 * where the last one stopped. The table of rules runs through linesOf; the last test calls
 * readField directly to see the start offset as well.
 */
#include "script/field_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/case_names.h"

namespace qm {
namespace {

// The script lines of a file, read as a run reads them: the first line
// always, then on while the file is not at its end.
std::vector<std::string> linesOf(const std::string& text) {
  const std::vector<uint8_t> bytes(text.begin(), text.end());
  std::vector<std::string> lines;
  size_t position = 0, start = 0;
  std::string field;
  // The first read is made without asking for the end, so an empty file fails here and yields the
  // marker instead of an empty list.
  if (!readField(bytes, position, field, start)) return {"<past end>"};
  lines.push_back(field);
  // Trailing NULs count as the end, but blanks do not: "a\r\n" followed by two blanks gives one
  // more, empty line.
  while (!atEndOfScript(bytes, position)) {
    readField(bytes, position, field, start);
    lines.push_back(field);
  }
  return lines;
}

struct Case {
  // Names the test and is printed when it fails. The name goes through identifier because
  // googletest takes only letters, digits and underscores.
  const char* what;
  std::string text;
  std::vector<std::string> lines;
};

class FieldReader : public ::testing::TestWithParam<Case> {};

TEST_P(FieldReader, CutsLines) { EXPECT_EQ(linesOf(GetParam().text), GetParam().lines) << GetParam().what; }

using namespace std::string_literals;

// The texts with NUL bytes carry the s suffix, which keeps their full length; as plain literals
// they would end at the first NUL.
INSTANTIATE_TEST_SUITE_P(
    Rules, FieldReader,
    ::testing::Values(
        Case{"CR LF lines", "a\r\nb\r\n", {"a", "b"}},
        Case{"last line without line end", "a\r\nb", {"a", "b"}},
        Case{"lone CR ends a line", "a\rb\r", {"a", "b"}},
        Case{"LF alone joins lines without separator", "ab\ncd\nef", {"abcdef"}},
        Case{"LF-only file runs to the first comma", "ab\ncd,ef\ngh\n", {"abcd", "efgh"}},
        Case{"LF then CR is dropped as a pair", "ab\n\rcd\r\n", {"abcd"}},
        Case{"comma splits a plain line", "rem x, lokal (1)=5\r\n", {"rem x", "lokal (1)=5"}},
        Case{"empty lines are empty script lines", "\r\n\r\nx\r\n", {"", "", "x"}},
        Case{"blanks before and after are removed", "   a b   \r\n", {"a b"}},
        Case{"tabs and blanks at the start, only blanks at the end", "\t \tab\t \r\n", {"ab\t"}},
        Case{"quoted field keeps commas and line ends", "\"a, b\r\nc\"\r\nd\r\n", {"a, b\r\nc", "d"}},
        Case{"quoted field is not trimmed", "\"  a  \"\r\n", {"  a  "}},
        Case{"after the closing quote blanks are skipped, then a comma ends", "\"a\"   ,b\r\n", {"a", "b"}},
        Case{"after the closing quote another character starts the next field", "\"a\"bc\r\n", {"a", "bc"}},
        Case{"quoted field at the end of the file", "\"abc", {"abc"}},
        Case{"quote behind a tab is cut at the next quote", "\t\"ab\"cd\r\n", {"ab"}},
        Case{"quote behind a tab without a closing one", "\t\"abcd\r\n", {"abcd"}},
        Case{"NUL bytes are dropped everywhere", "a\0b\r\0\nc\0"s, {"ab", "c"}},
        Case{"trailing NULs leave the file at its end", "a\r\n\0\0"s, {"a"}},
        Case{"an empty file is read past its end", "", {"<past end>"}},
        Case{"a file of NULs is empty", "\0\0"s, {"<past end>"}},
        Case{"blanks after the last line end make one more empty line", "a\r\n  ", {"a", ""}},
        Case{"a line of any length", std::string(100000, 'x') + "\r\n", {std::string(100000, 'x')}}),
    [](const auto& instance) { return test::identifier(instance.param.what); });

TEST(FieldReaderPosition, ContentStartIsTheFirstKeptCharacter) {
  const std::string text = "ab,\n\n  cd\r\n";
  const std::vector<uint8_t> bytes(text.begin(), text.end());
  size_t position = 0, start = 0;
  std::string field;
  ASSERT_TRUE(readField(bytes, position, field, start));
  EXPECT_EQ(start, 0u);
  ASSERT_TRUE(readField(bytes, position, field, start));
  EXPECT_EQ(field, "cd");
  // The comma at offset 2 ended the first field. The line feeds at 3 and 4 and the blanks at 5 and
  // 6 are passed over, so the content starts at the c, offset 7.
  EXPECT_EQ(start, 7u);
}

}  // namespace
}  // namespace qm
