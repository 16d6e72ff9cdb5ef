/*
 * Checks the text form of timed key presses in both directions: lines parsed into times and key
 * bytes, and times and bytes written out as lines. Two tables drive the parser, one of lines it
 * accepts and one of lines it refuses with file, line and reason. Later tests write and read back,
 * then go through files on disk, where reading in pieces, a cut last line and an overlong line
 * come in. Times are compared in whole clock units, seven to the millisecond.
 */
#include "harness/keys_file.h"

#include <gtest/gtest.h>

#include "support/case_names.h"
#include "support/child_process.h"
#include "support/linux_only.h"
#include "support/temp_game.h"

namespace qm {
namespace {

struct GoodLine {
  const char* line;
  double ms;
  // Make code, plus 0x80 when the line says up: the key named down has code 80, so "8 up down"
  // gives 80 + 128 = 0xD0.
  uint8_t byte;
};

class KeysFileGoodLine : public ::testing::TestWithParam<GoodLine> {};

TEST_P(KeysFileGoodLine, GivesItsTimeAndByte) {
  const GoodLine& c = GetParam();
  KeysScript s = parseKeysText(c.line, "keys.txt");
  ASSERT_EQ(s.keys.size(), 1u) << c.line;
  // 14.285 ms is 99.995 units and counts as 100, so the comparison is made after the conversion to
  // whole units.
  EXPECT_EQ(s.keys.units(0), VirtualClock::unitsForMs(c.ms)) << c.line;
  EXPECT_EQ(s.keys.byte(0), c.byte) << c.line;
  EXPECT_FALSE(s.seed);
}

// A single digit is the name of a key and not its code: "down 1" gives 2 and "down 0" gives 11,
// while "down 01" gives code 1 and "down 10" code 10. The case names come from the lines, and
// gtest wants them distinct within the suite.
INSTANTIATE_TEST_SUITE_P(
    Lines, KeysFileGoodLine,
    ::testing::Values(GoodLine{"0 down esc", 0, 1}, GoodLine{"0 up esc", 0, 0x81},
                      GoodLine{"250 down ctrl", 250, 29}, GoodLine{"1 down alt", 1, 56},
                      GoodLine{"2 down lshift", 2, 42}, GoodLine{"3 down rshift", 3, 54},
                      GoodLine{"4 down space", 4, 57}, GoodLine{"5 down enter", 5, 28},
                      GoodLine{"6 down f5", 6, 63}, GoodLine{"7 down up", 7, 72}, GoodLine{"8 up down", 8, 0xD0},
                      GoodLine{"9 down left", 9, 75}, GoodLine{"10 down right", 10, 77},
                      GoodLine{"11 down kpminus", 11, 74}, GoodLine{"12 down kpplus", 12, 78},
                      GoodLine{"13 down a", 13, 30}, GoodLine{"13 down q", 13, 16}, GoodLine{"13 down z", 13, 44},
                      GoodLine{"13 down m", 13, 50}, GoodLine{"14 down 1", 14, 2}, GoodLine{"14 down 9", 14, 10},
                      GoodLine{"14 down 0", 14, 11},
                      // Two or more digits: a make code.
                      GoodLine{"15 down 72", 15, 72}, GoodLine{"15 down 01", 15, 1}, GoodLine{"15 up 127", 15, 0xFF},
                      GoodLine{"15 down 10", 15, 10},
                      GoodLine{"14.285 down right", 14.285, 77}, GoodLine{"1000000 up up", 1e6, 0xC8},
                      // Case, spacing, comments and line ends.
                      GoodLine{"  20\tDOWN   Esc  # leave", 20, 1}, GoodLine{"21 down x\r", 21, 45},
                      GoodLine{"# note\n\n22 down y\r\n\r\n", 22, 21}),
    [](const auto& instance) { return test::identifier(instance.param.line); });

struct BadLine {
  const char* text;
  int line;
  const char* what;  // part of the message
};

class KeysFileBadLine : public ::testing::TestWithParam<BadLine> {};

TEST_P(KeysFileBadLine, StopsWithFileLineAndReason) {
  const BadLine& c = GetParam();
  try {
    parseKeysText(c.text, "play.keys");
    FAIL() << "accepted: " << c.text;
  } catch (const KeysFileError& e) {
    const std::string message = e.what();
    // rfind with position 0 can match at the start only, so the message has to begin with file and
    // line.
    EXPECT_EQ(message.rfind("play.keys:" + std::to_string(c.line) + ": ", 0), 0u) << message;
    EXPECT_NE(message.find(c.what), std::string::npos) << message;
  }
}

// A time needs digits on both sides of its point: ".5" and "5." are refused, as are a minus sign
// and an exponent. The seed 18446744073709551616 is 2^64, one more than 64 bits hold. The literal
// "\x9b" "31m" is in two parts because the hex escape would otherwise take the digits 3 and 1 as
// its own.
INSTANTIATE_TEST_SUITE_P(
    Lines, KeysFileBadLine,
    ::testing::Values(BadLine{"10 down", 1, "expected"}, BadLine{"10 down esc now", 1, "expected"},
                      BadLine{"down esc", 1, "expected"}, BadLine{"x down esc", 1, "time \"x\""},
                      BadLine{"-5 down esc", 1, "time \"-5\""}, BadLine{"1e3 down esc", 1, "time \"1e3\""},
                      BadLine{".5 down esc", 1, "time \".5\""}, BadLine{"5. down esc", 1, "time \"5.\""},
                      BadLine{"nan down esc", 1, "time \"nan\""},
                      BadLine{"2000000000000 down esc", 1, "time \"2000000000000\""},
                      BadLine{"5 press esc", 1, "\"down\" or \"up\""}, BadLine{"5 down escape", 1, "unknown key"},
                      BadLine{"5 down f1", 1, "unknown key"}, BadLine{"5 down 128", 1, "outside 1..127"},
                      BadLine{"5 down 00", 1, "outside 1..127"}, BadLine{"5 down -1", 1, "unknown key"},
                      BadLine{"seed", 1, "seed N"}, BadLine{"seed 1 2", 1, "seed N"},
                      BadLine{"seed -1", 1, "seed \"-1\""}, BadLine{"seed 18446744073709551616", 1, "seed"},
                      BadLine{"seed 1\nseed 2", 2, "first is on line 1"},
                      BadLine{"# fine\n\n5 down esc\n6 down what", 4, "unknown key \"what\""},
                      BadLine{"1 down a\r\n2 dwn a\r\n", 2, "\"dwn\""},
                      // Words of the file reach the terminal made printable.
                      BadLine{"5 down \x1b[2J", 1, "unknown key \"\\x1b[2J\""},
                      BadLine{"\x9b" "31m down esc", 1, "time \"\\x9b31m\""}),
    // The texts alone are not unique ("-5", ".5" and "5." all give "5"): the case number tells them apart.
    [](const auto& instance) { return test::identifier(instance.param.text) + "_" + std::to_string(instance.index); });

// Keys stay in the order of their lines and are not sorted by time: the press at 30 ms comes
// before the release at 10 ms.
TEST(KeysFile, KeepsFileOrderAndTheSeed) {
  KeysScript s = parseKeysText("seed 42\n30 down a\n10 up a\n# end\n20 down esc\n", "k");
  ASSERT_TRUE(s.seed);
  EXPECT_EQ(*s.seed, 42u);
  ASSERT_EQ(s.keys.size(), 3u);
  EXPECT_EQ(s.keys.units(0), VirtualClock::unitsForMs(30));
  EXPECT_EQ(s.keys.units(1), VirtualClock::unitsForMs(10));
  EXPECT_EQ(s.keys.byte(1), 0x9E);
  EXPECT_EQ(s.keys.byte(2), 1);
  EXPECT_TRUE(pressesEsc(s));
  // Letting go of esc is no press of it, and the 2 here names the digit key, not a code.
  EXPECT_FALSE(pressesEsc(parseKeysText("0 up esc\n0 down 2\n", "k")));
}

TEST(KeysFile, LargestSeed) {
  EXPECT_EQ(*parseKeysText("seed 18446744073709551615", "k").seed, 18446744073709551615u);
}

TEST(KeysFile, EveryByteWrittenReadsBackTheSame) {
  // The counter is an int because a uint8_t would wrap from 255 to 0 and never end the loop.
  for (int byte = 1; byte < 256; ++byte) {
    if (byte == 0x80) continue;  // make code 0 has no line
    const std::string line = keysLine(700, static_cast<uint8_t>(byte));
    KeysScript s = parseKeysText(line, "k");
    ASSERT_EQ(s.keys.size(), 1u) << line;
    EXPECT_EQ(s.keys.byte(0), byte) << line;
  }
  // Fixed samples beside the round trip, which would also pass if writer and reader shared a
  // mistake. 700 units are 100 ms; 100 units are 14.2857 ms, cut to 14.285; code 0x2B is written
  // as the number 43, not as a name.
  EXPECT_EQ(keysLine(700, 1), "100 down esc");
  EXPECT_EQ(keysLine(100, 0xCB), "14.285 up left");
  EXPECT_EQ(keysLine(7, 2), "1 down 1");
  EXPECT_EQ(keysLine(7, 0x2B), "1 down 43");
}

TEST(KeysFile, WrittenTimesReachTheSameSyncPoint) {
  // Cut to thousandths, a time never reaches a sync point earlier or later
  // than the one it was written at.
  for (int64_t units = 0; units < 20000; ++units) {
    // 100 units are written 14.285, which is 99.995 units when read: a conversion that dropped the
    // fraction would give 99, one unit too early.
    std::optional<double> ms = decimalMs(msText(units));
    ASSERT_TRUE(ms) << msText(units);
    ASSERT_EQ(VirtualClock::unitsForMs(*ms), units) << msText(units);
  }
  // Six sevenths of a millisecond past 999999999999 ms. Doubles of this size lie about 0.0001
  // apart, still finer than the thousandths in the text.
  const int64_t late = int64_t{7} * 999'999'999'999 + 6;
  EXPECT_EQ(VirtualClock::unitsForMs(*decimalMs(msText(late))), late);
}

TEST(KeysFile, ReadsFromDiskAndNamesAnUnreadableFile) {
  QM_LINUX_ONLY("file names with control characters, which Windows refuses");
  test::TempGameDir dir;
  dir.write("k.txt", "seed 3\n5 down esc\n");
  KeysScript s = readKeysFile(dir.real("k.txt"));
  EXPECT_EQ(*s.seed, 3u);
  ASSERT_EQ(s.keys.size(), 1u);
  try {
    readKeysFile(dir.real("missing.txt"));
    FAIL();
  } catch (const KeysFileError& e) {
    EXPECT_NE(std::string(e.what()).find("missing.txt"), std::string::npos);
  }
  // The escape character in the name must come out in the message as the four characters \x1b,
  // like words from inside the file.
  dir.write("a\x1b[2J.keys", "seed 3\n5 down what\n");
  try {
    readKeysFile(dir.real("a\x1b[2J.keys"));
    FAIL();
  } catch (const KeysFileError& e) {
    EXPECT_NE(std::string(e.what()).find("a\\x1b[2J.keys:2: unknown key \"what\""), std::string::npos) << e.what();
  }
}

TEST(KeysFile, ReadPieceByPieceAsParsedWhole) {
  test::TempGameDir dir;
  std::string text = "seed 9\r\n# a comment\n";
  // Lines of every length cross the boundaries of the pieces read.
  for (int i = 0; i < 20000; ++i) text += std::to_string(i * 7) + (i % 3 ? ".5 up " : " down ") + std::string(1, static_cast<char>('a' + i % 26)) + (i % 5 ? "\n" : "   # x\r\n");
  text += "999999 down esc";  // no line end
  test::writeText(dir.real("k.keys"), text);
  const KeysScript read = readKeysFile(dir.real("k.keys"));
  const KeysScript parsed = parseKeysText(text, dir.real("k.keys").string());
  ASSERT_EQ(read.keys.size(), parsed.keys.size());
  // 20000 lines from the loop and the esc at the end; without this figure two equally short
  // results would agree.
  EXPECT_EQ(read.keys.size(), 20001u);
  EXPECT_EQ(read.seed, parsed.seed);
  for (size_t i = 0; i < read.keys.size(); ++i) {
    ASSERT_EQ(read.keys.units(i), parsed.keys.units(i)) << i;
    ASSERT_EQ(read.keys.byte(i), parsed.keys.byte(i)) << i;
  }
}

TEST(KeysFile, ARecordingsCutLastLineIsLeftOutWithAWarning) {
  test::TempGameDir dir;
  const std::string whole = std::string(kRecordingHeader) + "\r\nseed 5\n100 down a\n";
  struct Case {
    std::string text;
    size_t keys;
    bool warned;
  };
  // "100 down e" would read as a key: a cut line is left out whatever it holds.
  const Case cases[] = {{whole + "200 do", 1, true},   {whole + "200 down e", 1, true}, {whole + "# run end", 1, true},
                        {whole, 1, false},             {whole + "200 up a\n", 2, false},
                        {"seed 5\n100 down a\n200 up a", 2, false}};  // written by hand: its last line counts
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    test::writeText(dir.real("r.keys"), c.text);
    const KeysScript s = readKeysFile(dir.real("r.keys"));
    EXPECT_EQ(s.keys.size(), c.keys);
    EXPECT_EQ(*s.seed, 5u);
    if (c.warned) {
      EXPECT_EQ(s.warnings, std::vector<std::string>{dir.real("r.keys").string() + ":4: the recording ends in a cut line, left out"});
    } else {
      EXPECT_TRUE(s.warnings.empty());
    }
  }
}

TEST(KeysFile, OverlongLineIsRefusedWithItsNumber) {
  test::TempGameDir dir;
  // The long line is a comment: the limit holds for lines that carry no key too.
  test::writeText(dir.real("k.keys"), "0 down a\n# " + std::string(kLongestKeysLine + 10, 'x'));
  try {
    readKeysFile(dir.real("k.keys"));
    ADD_FAILURE() << "read";
  } catch (const KeysFileError& e) {
    EXPECT_EQ(std::string(e.what()), dir.real("k.keys").string() + ":2: a line longer than 65536 bytes");
  }
}

}  // namespace
}  // namespace qm
